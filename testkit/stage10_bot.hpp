#pragma once
// A player of stage 10 that reads only the display tree: the dogs' pictures and the horns.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage10bot {

namespace hl = pf::headless;

// Honks each dog still needs, read from its picture; -1 when the dogs are not out.
inline std::array<int, 3> needed() {
  std::array<int, 3> n{-1, -1, -1};
  for (int i = 0; i < 3; ++i) {
    auto d = hl::findByName("dog" + std::to_string(i + 1));
    if (!d || !d->visibleInEffect()) return {-1, -1, -1};
    auto img = std::dynamic_pointer_cast<pf::Image>(d);
    const std::string f = img ? img->file : "";
    n[static_cast<size_t>(i)] = f.find("Doglye") != std::string::npos   ? 2
                                : f.find("Dogsit") != std::string::npos ? 1
                                                                        : 0;
  }
  return n;
}

// A honk: a touch that begins on the horn on this frame and ends there on the next.
inline void honk(int horn, int id = 8) {
  botsupport::pressOn(hl::findByName("horn" + std::to_string(horn)), id);
  hl::step(1);
}

// One honk too many: on a standing dog if there is one, else dog 1 honked once past standing (the
// round cannot be solved on the way, since no other dog stands).
inline void honkTooMany() {
  auto n = needed();
  for (int i = 1; i <= 3; ++i)
    if (n[static_cast<size_t>(i - 1)] == 0) return honk(i);
  for (int k = 0; k <= n[0]; ++k) honk(1);
}

struct Bot {
  int delay = 0;      // frames the bot waits once a round's dogs are out
  int missRound = 0;  // in this round it honks a standing dog, or dog 1 once too often (0: never)
  int maxFrames = 3000;

  void play(int64_t f0, const std::function<bool()>& ended) {
    bool out = false;
    int round = 0;
    while (!ended() && hl::frame() - f0 < maxFrames) {
      auto n = needed();
      if (n[0] < 0) {
        out = false;
        hl::step(1);
        continue;
      }
      if (!out) {
        out = true;
        ++round;
        hl::step(delay);
        if (round == missRound) {
          honkTooMany();
          continue;
        }
      }
      bool honked = false;
      for (int i = 0; i < 3 && !honked; ++i)
        if (n[static_cast<size_t>(i)] > 0) {
          honk(i + 1);
          honked = true;
        }
      if (!honked) hl::step(1);
    }
  }
};

}  // namespace stage10bot
