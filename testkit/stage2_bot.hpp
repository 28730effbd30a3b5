#pragma once
// A player of stage 2 that reads only the display tree: the papers, the toilet, the points digit row.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage2bot {

namespace hl = pf::headless;

struct Bot {
  int target = 0;          // points to catch; papers after that are dodged
  bool fall = false;       // walk the toilet off the left end instead
  int maxFrames = 900;

  static int readPoints() { return botsupport::readPoints(); }
  static void pressArrow(const char* name) {
    auto p = hl::centreOf(hl::findByName(name));
    hl::touch(5, "began", p.x, p.y);
    hl::touch(5, "ended", p.x, p.y);
  }
  // The column (1 to 4) the toilet should stand in, or 0 to stay.
  int wanted(float toiletX, float toiletY) const {
    auto papers = hl::visibleByFile("Images/Stage2/paper.png");
    const int here = static_cast<int>(std::lround(toiletX / 64));
    if (readPoints() < target) {
      // The lowest paper still to come.
      std::shared_ptr<pf::DisplayObject> lowest;
      for (auto& p : papers)
        if (p->y < toiletY && (!lowest || p->y > lowest->y)) lowest = p;
      return lowest ? static_cast<int>(std::lround(lowest->x / 64)) : 0;
    }
    // Dodge: keep out of every column a paper is about to reach, never stepping through one that a
    // paper is about to enter the catch window of.
    bool danger[6] = {}, soon[6] = {};
    for (auto& p : papers) {
      const auto c = static_cast<size_t>(std::lround(p->x / 64));
      if (p->y < toiletY && p->y > toiletY - 140) danger[c] = true;
      if (p->y < toiletY && p->y > toiletY - 56 - 14) soon[c] = true;
    }
    if (!danger[here]) return 0;
    for (int d = 1; d <= 3; ++d)
      for (int c : {here - d, here + d}) {
        if (c < 1 || c > 4 || danger[c]) continue;
        const int next = c < here ? here - 1 : here + 1;
        return soon[next] ? 0 : c;
      }
    return 0;
  }

  // Plays until done() holds or maxFrames have passed; one arrow press a frame at most.
  void play(const std::function<bool()>& done) {
    for (int f = 0; f < maxFrames && !done(); ++f) {
      auto toilet = hl::findByName("toilet");
      bool inPlay = !hl::visibleByFile("Images/Stage2/paper.png").empty();
      if (toilet && inPlay) {
        if (fall) {
          pressArrow("leftButton");
        } else {
          int c = wanted(toilet->x, toilet->y);
          int here = static_cast<int>(std::lround(toilet->x / 64));
          if (c != 0 && c < here) pressArrow("leftButton");
          if (c != 0 && c > here) pressArrow("rightButton");
        }
      }
      hl::step(1);
    }
  }
};

}  // namespace stage2bot
