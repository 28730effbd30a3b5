#pragma once
// A player of stage 6 that reads only the display tree: the answer buttons' pictures, the foods of the
// row as it passes, and the row's place (the presses are taken once it has stopped).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage6bot {

namespace hl = pf::headless;

// The kind in "Images/Stage6/a3.png" or "Images/Stage6/f3.png".
inline int kindOf(const pf::DisplayObject& o) {
  auto* img = dynamic_cast<const pf::Image*>(&o);
  if (!img || img->file.size() < 6) return 0;
  return img->file[img->file.size() - 5] - '0';
}

// Plays rounds until `stopAfter` are won (then presses nothing more), each round's presses starting
// `wait(round)` frames after the row has stopped.
struct Bot {
  std::function<int(int round)> wait = [](int) { return 0; };
  int stopAfter = 10;
  int won = 0;

  void press(int i) {
    botsupport::pressOn(hl::findByName("button" + std::to_string(i)), 5);
    hl::step(1);
  }

  void play(const std::function<bool()>& done, int maxFrames = 6000) {
    int64_t end = hl::frame() + maxFrames;
    std::shared_ptr<pf::DisplayObject> seenFood;
    while (!done() && hl::frame() < end) {
      auto row = std::dynamic_pointer_cast<pf::Group>(hl::findByName("foodRow"));
      auto first = row && row->numChildren() > 0 ? row->child(0) : nullptr;
      float endX = pf::display::contentWidth() - 30;
      if (!first || first == seenFood || row->x < endX || won >= stopAfter) {
        hl::step(1);
        continue;
      }
      seenFood = first;
      hl::step(wait(won + 1));
      std::map<int, int> foods;
      for (const auto& f : row->children()) ++foods[kindOf(*f)];
      for (int i = 1; i <= 3; ++i) {
        int kind = kindOf(*hl::findByName("button" + std::to_string(i)));
        for (int c = 0; c < foods[kind]; ++c) press(i);
      }
      ++won;
    }
  }
};

}  // namespace stage6bot
