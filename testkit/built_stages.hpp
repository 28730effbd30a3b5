#pragma once
// The one list of built play scenes, a row for each row of the stage table (game/stages.cpp): the
// contract suite (tests/stages/contract_test.cpp) and the simulation benchmark run over every row. A
// new stage adds its bot beside the others and its row here, with its pinned seeded game.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testkit/stage1_bot.hpp"
#include "testkit/stage2_bot.hpp"
#include "testkit/stage3_bot.hpp"
#include "testkit/stage4_bot.hpp"
#include "testkit/stage5_bot.hpp"
#include "testkit/stage6_bot.hpp"
#include "testkit/stage7_bot.hpp"
#include "testkit/stage8_bot.hpp"
#include "testkit/stage9_bot.hpp"
#include "testkit/stage10_bot.hpp"
#include "testkit/stage11_bot.hpp"
#include "testkit/stage12_bot.hpp"
#include "testkit/stage13_bot.hpp"
#include "testkit/stage14_bot.hpp"
#include "testkit/stage15_bot.hpp"
#include "testkit/stage16_bot.hpp"
#include "testkit/stage17_bot.hpp"
#include "testkit/stage18_bot.hpp"

namespace playtest {

// One seeded bot game: a change in the stage's timing or rules moves it. Filled from a first run and
// checked by hand against the stage's rules.
struct Pin {
  uint64_t seed = 0;
  int value = 0, stars = 0;
  int64_t endFrame = 0;  // frames from creation to the result popup
  bool won = true;
};

struct BuiltStage {
  int stage = 0;
  int leadInFrame = 16;  // frames after creation: still in the lead-in, past the buttons' 500 ms
  int midGameFrame = 0;  // frames after creation: play under way
  // Plays one game from the scene's creation at frame f0 until ended() holds, reading the display tree.
  std::function<void(int64_t f0, const std::function<bool()>& ended)> play;
  Pin pin;
};

inline void PrintTo(const BuiltStage& s, std::ostream* os) { *os << "stage " << s.stage; }

inline const std::vector<BuiltStage>& builtStages() {
  static const std::vector<BuiltStage> stages = {
      {1, 16, 120, [](int64_t f0, const std::function<bool()>& ended) { stage1bot::Bot{f0, 99}.play(ended); },
       {7, 93, 5, 681, true}},
      {2, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage2bot::Bot{99}.play(ended); },
       {2, 40, 5, 682, true}},
      {3, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage3bot::Bot{999}.play(ended); },
       {3, 193, 5, 688, true}},
      {4, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage4bot::Bot{{20}}.play(ended); },
       {4, 620, 5, 549, true}},
      {5, 16, 45, [](int64_t, const std::function<bool()>& ended) { stage5bot::Bot{}.play(ended); },
       {5, 93, 5, 325, true}},
      {6, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage6bot::Bot{}.play(ended); },
       {6, 10, 5, 2796, true}},
      {7, 16, 45, [](int64_t, const std::function<bool()>& ended) { stage7bot::Bot{}.play(ended); },
       {7, 81, 5, 375, true}},
      {8, 16, 60,
       [](int64_t, const std::function<bool()>& ended) {
         stage8bot::Bot{}.play();
         pf::headless::runUntil(ended, 30);
       },
       {1, 7, 5, 186, true}},
      {9, 16, 20, [](int64_t f0, const std::function<bool()>& ended) { stage9bot::Bot{}.play(f0, ended); },
       {9, 47, 5, 194, true}},
      {10, 16, 45, [](int64_t f0, const std::function<bool()>& ended) { stage10bot::Bot{}.play(f0, ended); },
       {10, 161, 5, 545, true}},
      {11, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage11bot::Bot{150}.play(ended); },
       {11, 249, 1, 1546, true}},
      {12, 16, 40, [](int64_t, const std::function<bool()>& ended) { stage12bot::Bot{10}.play(ended); },
       {12, 367, 4, 534, true}},
      {13, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage13bot::Bot{}.play(ended); },
       {13, 104, 5, 688, true}},
      // Pinned: 468 frames of play after the 20-tick lead-in.
      {14, 16, 200, [](int64_t, const std::function<bool()>& ended) { stage14bot::Bot{468}.play(ended); },
       {14, 160, 1, 488, true}},
      // Pinned: every press 12 frames (400 ms) after the slide began.
      {15, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage15bot::Bot{12}.play(ended); },
       {15, 433, 5, 1753, true}},
      // Pinned: every press 12 frames after the door opened.
      {16, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage16bot::Bot{12}.play(ended); },
       {16, 58, 5, 1619, true}},
      // Mid-game: the rows slide and the first pair is lit, before it is judged.
      // Pinned: rounds of 3 × (15n − 9) frames, n = 8 to 17, and nine waits of 33.
      {17, 16, 90, [](int64_t, const std::function<bool()>& ended) { stage17bot::Bot{}.play(ended); },
       {17, 10, 5, 5652, true}},
      {18, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage18bot::Bot{}.play(ended); },
       {18, 74, 5, 903, true}},
  };
  return stages;
}

}  // namespace playtest
