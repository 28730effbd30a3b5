#pragma once
// A player of stage 18 that reads only the display tree: which column's mosquito shows its landed
// picture, and the three buttons under the columns.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless.hpp"

namespace stage18bot {

namespace hl = pf::headless;

struct Bot {
  int delay = 1;         // frames from the first landed frame to the slap
  bool slap = true;      // false: lets every mosquito escape
  bool missFirst = false;  // slaps column 1 before anything has landed
  int64_t limit = 6000;  // frames

  static std::shared_ptr<pf::DisplayObject> buttonOf(int column) {
    const char* names[] = {"", "leftButton", "centerButton", "rightButton"};
    return hl::findByName(names[column]);
  }
  // The landed picture of the column's mosquito, when it shows.
  static std::shared_ptr<pf::DisplayObject> landed(int column) {
    auto g = hl::findByName("mosquito" + std::to_string(column));
    if (!g || g->isRemoved()) return nullptr;
    for (auto& o : hl::findAllByName("mos3"))
      if (o->parent() == g.get() && o->visibleInEffect()) return o;
    return nullptr;
  }

  // One touch at a time (multitouch is off in this stage): a slap begins on one frame and ends on the
  // next. Plays until done() holds or the frame limit has passed.
  void play(const std::function<bool()>& done) {
    const int64_t f0 = hl::frame();
    struct Due {
      int64_t at;
      int column;
    };
    std::deque<Due> due;
    std::shared_ptr<pf::DisplayObject> seen[4];
    int held = 0;  // the column whose touch ends before the next frame
    bool missed = false;
    while (!done() && hl::frame() - f0 < limit) {
      const int64_t now = hl::frame();
      for (int c = 1; c <= 3 && slap; ++c) {
        auto l = landed(c);
        if (l && l != seen[c]) {
          seen[c] = l;
          due.push_back({now + delay, c});
        }
      }
      if (held) {
        auto p = hl::centreOf(buttonOf(held));
        hl::touch(1, "ended", p.x, p.y);
        held = 0;
      } else if (missFirst && !missed && hl::findByName("mosquito1")) {
        missed = true;
        held = 1;
      } else if (!due.empty() && due.front().at <= now) {
        held = due.front().column;
        due.pop_front();
      }
      if (held) {
        auto p = hl::centreOf(buttonOf(held));
        hl::touch(1, "began", p.x, p.y);
      }
      hl::step(1);
    }
  }
};

}  // namespace stage18bot
