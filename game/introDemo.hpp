#pragma once
// The card's finger demonstration, as data: each stage's row of the stage table holds one.
#include <string>
#include <vector>

namespace game {

// The fingers made with the card and the steps that show, hide and play them (and swap the pictures of
// stages 5, 10 and 15) at fixed times after each start.
namespace introDemo {

struct Finger {
  float dx = 0, dy = 0;  // from the layout's anchor
  double timeMs = 500;   // the two-frame sequence
  int loops = 1;         // 0: endless
  float scale = 0.4f;
};

struct Action {
  enum Kind { PlayFinger, HideFinger, ShowPicture, HidePicture };
  Kind kind = PlayFinger;
  int finger = 0;        // index into Demo::fingers
  std::string picture;   // a role of the layout: "intro1", "intro2", "dogLie", "dogSit", "dogStand"
};
Action play(int finger);
Action hide(int finger);
Action show(std::string picture);
Action conceal(std::string picture);

struct Step {
  double atMs = 0;  // after the start
  std::vector<Action> actions;
};

struct Demo {
  std::vector<Finger> fingers{};
  std::vector<int> shownAtBuild{};  // shown at rest from the build
  std::vector<int> playAtStart{};   // played as the demonstration starts, with no step
  bool replayOnHelp = true;         // false: a restart leaves playAtStart alone
  std::vector<Step> steps{};
  // Steps whose timers start with the demonstration; each later step's timer is started by the step
  // before it, with the difference of their times as delay.
  int stepsAtStart = 1;
  std::vector<Action> reset{};      // what a restart puts back before it starts
};

}  // namespace introDemo

}  // namespace game
