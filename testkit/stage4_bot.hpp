#pragma once
// A player of stage 4 that reads only the display tree: the garments in the closet and the three
// answer buttons, matched by their pictures.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.hpp"

namespace stage4bot {

namespace hl = pf::headless;

struct Bot {
  // Clock ticks before the solving tap of each round (the last entry for the later rounds); the round
  // time is 31 × that. The other taps come one a frame from the deal on.
  std::vector<int> ticks{1};
  bool timeOut = false;  // touch nothing: the first round's clock runs out
  int maxFrames = 2400;

  // "Images/Stage4/btnv1.png" → "Images/Stage4/v1.png"
  static std::string garmentOf(const std::string& buttonFile) {
    auto at = buttonFile.rfind("btn");
    return buttonFile.substr(0, at) + buttonFile.substr(at + 3);
  }
  struct Tap {
    float x, y;
  };
  // The taps the visible deal owes, button by button.
  static std::vector<Tap> owed() {
    std::map<std::string, int> inCloset;
    for (auto& g : hl::findAllByName("garment"))
      if (g->visibleInEffect()) ++inCloset[std::static_pointer_cast<pf::Image>(g)->file];
    std::vector<Tap> taps;
    for (auto& b : hl::findAllByName("answerButton")) {
      if (!b->visibleInEffect()) continue;
      auto p = hl::centreOf(b);
      for (int i = 0; i < inCloset[garmentOf(std::static_pointer_cast<pf::Image>(b)->file)]; ++i) taps.push_back({p.x, p.y});
    }
    return taps;
  }

  void play(const std::function<bool()>& done) {
    std::shared_ptr<pf::DisplayObject> dealt;
    std::vector<Tap> taps;
    int64_t dealFrame = 0;
    int round = 0, id = 20;
    for (int f = 0; f < maxFrames && !done(); ++f) {
      auto buttons = hl::findAllByName("answerButton");
      if (!buttons.empty() && buttons[0] != dealt && buttons[0]->visibleInEffect()) {
        dealt = buttons[0];
        dealFrame = hl::frame();
        taps = owed();
        ++round;
      }
      if (!timeOut && !taps.empty()) {
        const int k = ticks[std::min<size_t>(static_cast<size_t>(round - 1), ticks.size() - 1)];
        // The frame about to run is tick (frame - dealFrame) of the round's clock's ticks, plus one.
        const bool last = taps.size() == 1;
        if (!last || hl::frame() - dealFrame >= k) {
          hl::touch(++id, "began", taps.back().x, taps.back().y);
          hl::touch(id, "ended", taps.back().x, taps.back().y);
          taps.pop_back();
        }
      }
      hl::step(1);
    }
  }
};

}  // namespace stage4bot
