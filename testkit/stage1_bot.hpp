#pragma once
// A player of stage 1 that reads only the display tree.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage1bot {

namespace hl = pf::headless;

// Plays one game to `target` points reading only the display tree: the alarm clock sprite and its
// column, the hammers, the points digit row. Ticks are frames since the scene was made (one game tick
// per frame); it times its last needed hit so that no later time-out leaves it one point short.
struct Bot {
  int64_t f0;
  int target;
  std::function<void(int tick)> onTick = nullptr;  // before each frame the bot runs

  static int readPoints() { return botsupport::readPoints(); }
  static std::string hammerUnder(const pf::DisplayObject& watch) {
    std::string best;
    float dist = 1e9f;
    for (const char* id : {"red", "yellow", "green"}) {
      auto h = hl::findByName(std::string(id) + "Hammer");
      float d = std::fabs(hl::info(*h).position.x - hl::info(watch).position.x);
      if (d < dist) dist = d, best = id;
    }
    return best;
  }
  // After a hit delivered on frame offset t (before tick t), the next alarm clock stands from tick t+6;
  // with no more hits each time-out comes 33 ticks after a placement and is won back 7 ticks later
  // (placement 6 ticks after the time-out, a hit on the next frame), so they fall every 46 ticks.
  static bool safe(int hitAt) {
    for (int timeOut = hitAt + 6 + 33; timeOut <= 680; timeOut += 46)
      if (timeOut >= 675) return false;
    return true;
  }

  // Plays until done() holds (the win popup is there) or 800 frames have passed since f0.
  void play(const std::function<bool()>& done) {
    std::shared_ptr<pf::DisplayObject> seen;
    int64_t hitFrame = -1;
    std::string hammer;
    while (!done() && hl::frame() - f0 < 800) {
      if (onTick) onTick(static_cast<int>(hl::frame() - f0));
      auto w = hl::findByName("watch");
      if (w && w->visibleInEffect() && w != seen) {
        seen = w;
        int placed = static_cast<int>(hl::frame() - f0);
        int points = readPoints();
        hitFrame = -1;
        if (points < target) {
          int d = 1;
          if (points == target - 1)
            while (d < 29 && !safe(placed + d)) ++d;
          hitFrame = hl::frame() + d;
          hammer = hammerUnder(*w);
        }
      }
      if (hitFrame == hl::frame() + 1) {
        botsupport::pressOn(hl::findByName(hammer + "Hammer"), 9);
        continue;
      }
      hl::step(1);
    }
  }
};

}  // namespace stage1bot
