#pragma once
// A player of stage 16 that reads only the display tree: the open door, the visitor in it and the
// figures at the sides. It presses the side of the other kind a chosen number of frames after the door
// opened (or the visitor's side, or nothing, to lose).
#include <functional>
#include <memory>
#include <string>

#include "platform/headless.hpp"

namespace stage16bot {

namespace hl = pf::headless;

struct Bot {
  enum class Style { Answer, SameKind, NeverPress };
  int framesAfterOpen = 3;  // the press lands on this frame after the one the door opened on
  Style style = Style::Answer;

  static bool shown(const std::string& name) { return hl::findByName(name)->visibleInEffect(); }
  static void press(const std::string& button) {
    auto p = hl::centreOf(hl::findByName(button));
    hl::touch(6, "began", p.x, p.y);
    hl::touch(6, "ended", p.x, p.y);
  }
  // The button to press for the visitor now in the door: the side of the other kind (or the same one).
  std::string choice() const {
    bool boyVisits = shown("boyVisitor");
    bool boyLeft = shown("boyLeft");
    bool leftIsOther = boyVisits != boyLeft;
    if (style == Style::SameKind) leftIsOther = !leftIsOther;
    return leftIsOther ? "btnLeft" : "btnRight";
  }

  void play(const std::function<bool()>& done, int maxFrames = 20000) {
    int64_t openedOn = -1;
    bool wasOpen = false;
    for (int i = 0; i < maxFrames && !done(); ++i) {
      hl::step(1);
      if (done()) return;
      bool open = shown("doorOpen");
      if (open && !wasOpen) openedOn = hl::frame();
      wasOpen = open;
      if (style == Style::NeverPress || !open || openedOn < 0) continue;
      if (hl::frame() + 1 - openedOn == framesAfterOpen) {
        press(choice());
        openedOn = -1;
      }
    }
  }
};

}  // namespace stage16bot
