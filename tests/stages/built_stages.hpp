#pragma once
// The one list of built play scenes: the contract suite (contract_test.cpp) runs over every row. A new
// stage adds its row here, its bot beside its tests, and its pinned game to kPins in contract_test.cpp.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "stages/stage17_bot.hpp"
#include "stages/stage18_bot.hpp"
#include "stages/stage1_bot.hpp"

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
      // Mid-game: the rows slide and the first pair is lit, before it is judged.
      {17, 16, 90, [](int64_t, const std::function<bool()>& ended) { stage17bot::Bot{}.play(ended); }},
      {18, 16, 60, [](int64_t, const std::function<bool()>& ended) { stage18bot::Bot{}.play(ended); }},
  };
  return stages;
}

}  // namespace playtest
