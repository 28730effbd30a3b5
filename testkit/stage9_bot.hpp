#pragma once
// A player of stage 9 that reads only the display tree: the dogs that are out and the buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage9bot {

namespace hl = pf::headless;

inline const char* kButtons[] = {"leftButton", "centerButton", "rightButton"};

// The slots (1 to 3) of the dogs out now, first dog first.
inline std::vector<int> dogSlots() {
  std::vector<int> slots;
  for (const char* name : {"dog1", "dog2"}) {
    auto d = hl::findByName(name);
    if (!d || !d->visibleInEffect()) continue;
    const float x = hl::info(*d).position.x;
    slots.push_back(x < 105 ? 1 : x < 215 ? 2 : 3);
  }
  return slots;
}

// A press on the button of a slot: began on this frame, ended on the next.
inline void press(int slot, int id = 9) {
  botsupport::pressOn(hl::findByName(kButtons[slot - 1]), id);
}

struct Bot {
  int delay = 0;      // frames the bot waits once a round's dogs are out
  int missRound = 0;  // in this round it presses a button with no dog (0: never)
  int maxFrames = 2000;

  void play(int64_t f0, const std::function<bool()>& ended) {
    std::weak_ptr<pf::DisplayObject> last;
    int round = 0;
    while (!ended() && hl::frame() - f0 < maxFrames) {
      auto d1 = hl::findByName("dog1");
      if (d1 && d1->visibleInEffect() && last.lock() != d1) {
        last = d1;
        ++round;
        hl::step(delay);
        auto slots = dogSlots();
        if (round == missRound) {
          int free = 1;
          while (free == slots[0] || (slots.size() > 1 && free == slots[1])) ++free;
          press(free);
          continue;
        }
        for (int s : slots) press(s);
        continue;
      }
      hl::step(1);
    }
  }
};

}  // namespace stage9bot
