#pragma once
// A player of stage 13 that reads only the display tree: while the girl stands, it looks at the cells
// ahead of her (screen x 115 and 160) and hops over a gap with the red button, two cells with the red
// button when both are floats, one cell with the blue one otherwise; it stops hopping once the points
// shown reach its target. With `fall` set it hops blue into the first gap instead.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage13bot {

namespace hl = pf::headless;

struct Bot {
  int target = 1000;
  bool fall = false;

  static int readPoints() {
    std::vector<std::pair<float, int>> digits;
    for (int d = 0; d <= 9; ++d)
      for (auto& o : hl::visibleByFile("Images/gui/" + std::to_string(d) + ".png"))
        if (std::fabs(hl::info(*o).position.y - 60) < 1) digits.push_back({hl::info(*o).position.x, d});
    std::sort(digits.begin(), digits.end());
    int v = 0;
    for (auto& [x, d] : digits) v = v * 10 + d;
    return v;
  }
  // Whether the row's cell standing at screen x is open water.
  static bool gapAt(float x) {
    auto row = hl::findByName("row");
    for (auto& o : hl::findAllByFile("Images/Stage13/trong.png"))
      if (o->parent() == row.get() && std::fabs(hl::info(*o).position.x - x) < 2) return true;
    return false;
  }
  static void release(const std::string& name) {
    botsupport::pressOn(hl::findByName(name), 8);
  }

  void play(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int f = 0; f < maxFrames && !done(); ++f) {
      auto girl = hl::findByName("person");
      auto blue = hl::findByName("btnBlueFloat");
      if (girl && girl->visibleInEffect() && blue->visibleInEffect() && !hl::findByName("jump") &&
          readPoints() < target) {
        const bool nextGap = gapAt(115);
        if (fall && nextGap) release("btnBlueFloat");
        else if (nextGap || !gapAt(160)) release("btnRedFloat");
        else release("btnBlueFloat");
      }
      hl::step(1);
    }
  }
};

}  // namespace stage13bot
