#pragma once
// A player of stage 7 that reads only the display tree: the two operand pictures, the shown sign and
// the three tiles' pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage7bot {

namespace hl = pf::headless;

// The number in a picture's file: "Images/Stage7/7.png" gives 7, "Images/Stage7/b12.png" 12.
inline int numberOf(const std::shared_ptr<pf::DisplayObject>& o) {
  auto img = std::dynamic_pointer_cast<pf::Image>(o);
  if (!img) return -1;
  std::string f = img->file.substr(img->file.rfind('/') + 1);
  if (f[0] == 'b') f = f.substr(1);
  return std::stoi(f);
}

inline int shownResult() {
  int a = numberOf(hl::findByName("argument1"));
  int b = numberOf(hl::findByName("argument2"));
  bool sum = hl::findByName("sum")->visibleInEffect();
  return sum ? a + b : a - b;
}

// Plays each round `wait(round)` frames after its deal, tapping every tile but the result's once; in
// round `missRound` it taps a tile that shows the result.
struct Bot {
  std::function<int(int round)> wait = [](int) { return 0; };
  int missRound = 0;
  int round = 0;

  void tap(int slot, int id) {
    botsupport::pressOn(hl::findByName("tile" + std::to_string(slot)), id);
    hl::step(1);
  }

  void play(const std::function<bool()>& done, int maxFrames = 3000) {
    std::shared_ptr<pf::DisplayObject> seen;
    int64_t end = hl::frame() + maxFrames;
    while (!done() && hl::frame() < end) {
      auto t1 = hl::findByName("tile1");
      if (!t1 || t1 == seen) {
        hl::step(1);
        continue;
      }
      seen = t1;
      ++round;
      hl::step(wait(round));
      int result = shownResult();
      for (int s = 1; s <= 3; ++s) {
        bool isResult = numberOf(hl::findByName("tile" + std::to_string(s))) == result;
        if (isResult == (round == missRound)) {
          tap(s, 4);
          if (round == missRound) break;
        }
      }
    }
  }
};

}  // namespace stage7bot
