#pragma once
// Layout of stage 2's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include "game/layout.hpp"

namespace game::Stage2 {

struct Stage2HomeGui {
  layout::Image line;  // the strip under the toilet, above the arrows
  layout::Image leftButton, rightButton;
  layout::Image paper;       // x is the column pitch: column c stands at x = 64 × c
  layout::Sheet tl;          // the toilet
  float tlX = 0, tlY = 0;    // x is the toilet's step
  float displayWidth = 0;    // the toilet falls at this x or beyond
  float displayHeight = 0;
  layout::Text timer;        // "Forte" 20
  layout::Text score;        // its colour is the clock text's normal one
  layout::Button replayButton;  // pressed picture 60 × 60

  static Stage2HomeGui make();
};

}  // namespace game::Stage2
