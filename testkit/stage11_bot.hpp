#pragma once
// A player of stage 11 that reads only the display tree: it keeps her upright by pressing against the
// upright walker's lean until the points shown reach a mark, then lets her fall.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage11bot {

namespace hl = pf::headless;

struct Bot {
  int letGoAt = 0;  // points shown from which it stops pressing

  static int readPoints() { return botsupport::readPoints(); }

  // Plays until done() holds or maxFrames have passed.
  void play(const std::function<bool()>& done, int maxFrames = 20000) {
    for (int f = 0; f < maxFrames && !done(); ++f) {
      auto upright = hl::findByName("miralune");
      if (upright && upright->visibleInEffect() && readPoints() < letGoAt) {
        // A lean of 0 drifts right: press left from 0 up, right below 0.
        const bool left = upright->rotation >= 0;
        auto b = hl::findByName(left ? "leftButton" : "rightButton");
        botsupport::pressOn(b, 4);
      }
      hl::step(1);
    }
  }
};

}  // namespace stage11bot
