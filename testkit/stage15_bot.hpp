#pragma once
// A player of stage 15 that reads only the display tree: the hand, the picture under it and the two
// buttons. It presses the picture's button a chosen number of frames after the hand's slide began.
#include <functional>
#include <memory>
#include <string>

#include "platform/headless.hpp"

namespace stage15bot {

namespace hl = pf::headless;

struct Bot {
  enum class Style { Answer, PressWhileSwinging, NeverPress };
  // The slide takes 3 frames; the press lands on this frame after the hand first moved, which is the
  // frame after the slide began: a reaction of framesAfterSlide + 1 frames.
  int framesAfterSlide = 4;
  Style style = Style::Answer;

  static int shownPicture() {
    for (int id = 1; id <= 2; ++id)
      if (hl::findByName("picture" + std::to_string(id))->isVisible) return id;
    return 0;
  }
  static void press(const std::string& button) {
    auto p = hl::centreOf(hl::findByName(button));
    hl::touch(6, "began", p.x, p.y);
    hl::touch(6, "ended", p.x, p.y);
  }

  // Plays until done() holds. The slide is seen as the frame on which the hand starts leaving x 160.
  void play(const std::function<bool()>& done, int maxFrames = 20000) {
    auto hand = hl::findByName("hand");
    int64_t slideFrame = -1;
    float lastX = hand->x;
    for (int i = 0; i < maxFrames && !done(); ++i) {
      hl::step(1);
      if (done()) return;
      float x = hand->x;
      if (x < lastX && lastX == 160) slideFrame = hl::frame();  // the slide's first frame just ran
      lastX = x;
      int picture = shownPicture();
      if (style == Style::PressWhileSwinging && picture != 0 && slideFrame < 0 && hand->rotation != 0) {
        press("dislikeButton");
        continue;
      }
      if (style != Style::Answer || slideFrame < 0 || picture == 0) continue;
      if (hl::frame() + 1 - slideFrame == framesAfterSlide) {
        press(picture == 1 ? "dislikeButton" : "likeButton");
        slideFrame = -1;
      }
    }
  }
};

}  // namespace stage15bot
