#pragma once
// The one list of built play scenes: the contract suite (contract_test.cpp) runs over every row. A new
// stage adds its row here, its bot beside its tests, and its pinned game to kPins in contract_test.cpp.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "testkit/stage11_bot.hpp"
#include "testkit/stage12_bot.hpp"
#include "testkit/stage13_bot.hpp"
#include "testkit/stage17_bot.hpp"
#include "testkit/stage18_bot.hpp"
#include "testkit/stage1_bot.hpp"
#include "testkit/stage2_bot.hpp"
#include "testkit/stage3_bot.hpp"
#include "testkit/stage4_bot.hpp"
#include "testkit/stage5_bot.hpp"
#include "testkit/stage6_bot.hpp"
#include "testkit/stage7_bot.hpp"
#include "testkit/stage14_bot.hpp"
#include "testkit/stage15_bot.hpp"
#include "testkit/stage16_bot.hpp"
#include "testkit/stage8_bot.hpp"
#include "testkit/stage9_bot.hpp"
#include "testkit/stage10_bot.hpp"

namespace playtest {

struct BuiltStage {
  int stage = 0;
  int leadInFrame = 16;  // frames after creation: still in the lead-in, past the buttons' 500 ms
  int midGameFrame = 0;  // frames after creation: play under way
  // Plays one game from the scene's creation at frame f0 until ended() holds, reading the display tree.
  std::function<void(int64_t f0, const std::function<bool()>& ended)> play;
};

inline void PrintTo(const BuiltStage& s, std::ostream* os) { *os << "stage " << s.stage; }

inline const std::vector<BuiltStage>& builtStages() {
  static const std::vector<BuiltStage> stages = {
      {1, 16, 120, [](int64_t f0, const std::function<bool()>& ended) { stage1bot::Bot{f0, 99}.play(ended); }},
      {2, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage2bot::Bot{99}.play(ended); }},
      {3, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage3bot::Bot{999}.play(ended); }},
      {4, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage4bot::Bot{{20}}.play(ended); }},
      {5, 16, 45, [](int64_t, const std::function<bool()>& ended) { stage5bot::Bot{}.play(ended); }},
      {6, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage6bot::Bot{}.play(ended); }},
      {7, 16, 45, [](int64_t, const std::function<bool()>& ended) { stage7bot::Bot{}.play(ended); }},
      {11, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage11bot::Bot{150}.play(ended); }},
      {12, 16, 40, [](int64_t, const std::function<bool()>& ended) { stage12bot::Bot{10}.play(ended); }},
      {13, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage13bot::Bot{}.play(ended); }},
      {14, 16, 200, [](int64_t, const std::function<bool()>& ended) { stage14bot::Bot{468}.play(ended); }},
      {15, 16, 120, [](int64_t, const std::function<bool()>& ended) { stage15bot::Bot{12}.play(ended); }},
      {16, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage16bot::Bot{12}.play(ended); }},
      {8, 16, 60,
       [](int64_t, const std::function<bool()>& ended) {
         stage8bot::Bot{}.play();
         pf::headless::runUntil(ended, 30);
       }},
      {9, 16, 20, [](int64_t f0, const std::function<bool()>& ended) { stage9bot::Bot{}.play(f0, ended); }},
      {10, 16, 45, [](int64_t f0, const std::function<bool()>& ended) { stage10bot::Bot{}.play(f0, ended); }},
      // Mid-game: the rows slide and the first pair is lit, before it is judged.
      {17, 16, 90, [](int64_t, const std::function<bool()>& ended) { stage17bot::Bot{}.play(ended); }},
      {18, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage18bot::Bot{}.play(ended); }},
  };
  return stages;
}

}  // namespace playtest
