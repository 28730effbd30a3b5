#pragma once
// A player of stage 12 that reads only the display tree: it presses the lane of the flying note a set
// number of frames after the note shows.
#include <cmath>
#include <functional>
#include <string>

#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage12bot {

namespace hl = pf::headless;

struct Bot {
  int delayFrames = 9;  // from the frame the note shows to the frame of the press

  static std::string laneButtonUnder(float x) {
    std::string best;
    float dist = 1e9f;
    for (int k = 1; k <= 3; ++k) {
      auto b = hl::findByName("Button" + std::to_string(k));
      float d = std::fabs(hl::info(*b).position.x - x);
      if (d < dist) dist = d, best = "Button" + std::to_string(k);
    }
    return best;
  }
  static void press(const std::string& name) {
    botsupport::pressOn(hl::findByName(name), 6);
  }

  // Plays until done() holds or maxFrames have passed.
  void play(const std::function<bool()>& done, int maxFrames = 2000) {
    std::shared_ptr<pf::DisplayObject> seen;
    int64_t pressAt = -1;
    std::string lane;
    for (int f = 0; f < maxFrames && !done(); ++f) {
      auto note = hl::findByName("money");
      if (note && note != seen && note->visibleInEffect()) {
        seen = note;
        pressAt = hl::frame() + delayFrames;
        lane = laneButtonUnder(hl::info(*note).position.x);
      }
      if (pressAt >= 0 && hl::frame() + 1 == pressAt) {
        pressAt = -1;
        hl::step(1);
        press(lane);
        continue;
      }
      hl::step(1);
    }
  }
};

}  // namespace stage12bot
