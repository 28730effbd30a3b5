#pragma once
// A player of stage 3 that reads only the display tree: the stain, the brush, the points digit row.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/headless.hpp"
#include "testkit/stage2_bot.hpp"

namespace stage3bot {

namespace hl = pf::headless;

struct Bot {
  int target = 0;     // points to score; then it stands still
  bool fail = false;  // step off the track instead
  int maxFrames = 900;

  static void press(const char* name) {
    auto p = hl::centreOf(hl::findByName(name));
    hl::touch(6, "began", p.x, p.y);
    hl::touch(6, "ended", p.x, p.y);
  }
  // Plays until done() holds or maxFrames have passed; one step a frame at most.
  void play(const std::function<bool()>& done) {
    for (int f = 0; f < maxFrames && !done(); ++f) {
      auto brush = hl::findByName("toothBrush");
      auto stains = hl::visibleByFile("Images/Stage3/stains.png");
      if (brush && brush->visibleInEffect() && hl::findByName("btnLeft")->visibleInEffect()) {
        if (fail) {
          press("btnLeft");
        } else if (stains.size() == 1 && stage2bot::Bot::readPoints() < target) {
          // The brush at place p covers columns p and p + 1; take the nearer of the two places.
          const int place = static_cast<int>(std::lround((brush->x - 120) / 32)) + 1;
          const int column = static_cast<int>(std::lround((stains[0]->x - 50) / 32)) + 1;
          int want = std::abs(column - 1 - place) < std::abs(column - place) ? column - 1 : column;
          if (want < 1) want = 1;
          if (want > 7) want = 7;
          if (want < place) press("btnLeft");
          if (want > place) press("btnRight");
        }
      }
      hl::step(1);
    }
  }
};

}  // namespace stage3bot
