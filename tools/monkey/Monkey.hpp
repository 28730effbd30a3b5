#pragma once
// The monkey: the whole game from its entry on a headless runtime, against the local game service on
// loopback (any other address refused), driven by seeded random input: taps on what answers touches
// and anywhere, drags, two-finger touches, touches during scene fades, back keys, suspend and resume,
// typed names, and jumps to every registered scene. The same seed replays the same run.
//
// A run fails on a scene with no way home within homeWithin actions, or on a count that grows from
// one arrival home to the next past its slack (display nodes, owners, timers, transitions, frame and
// key listeners, sprites, sound channels, tracked touches, owned touch listeners).
#include <cstdint>
#include <map>
#include <string>

namespace monkey {

struct Options {
  uint64_t seed = 1;
  int actions = 20000;
  int homeWithin = 3000;   // actions without an arrival home before the way home is looked for
  int homingActions = 600; // actions the look for the way home may take before the run fails
  int jumpEvery = 300;     // a jump to the next registered scene this often, from home
  bool verbose = false;
};

struct Counts {
  std::map<std::string, long> values;
};

struct Result {
  bool ok = true;
  std::string failure;
  int actions = 0;
  int arrivalsHome = 0;
  long touches = 0, touchesDuringFades = 0, multitouches = 0, drags = 0, backKeys = 0, suspends = 0,
       typedNames = 0, jumps = 0, frames = 0;
  std::map<std::string, int> scenesEntered;
  Counts baseline, last;
};

// Runs one seed in this process. The caller's environment gives the resource folder; the documents
// and temporary folders are made afresh for the run and removed after it.
Result run(const Options& options);

std::string describe(const Result& r);

}  // namespace monkey
