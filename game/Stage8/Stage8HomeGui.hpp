#pragma once
// Layout of stage 8's play scene, from the content metrics of G.
#include <array>
#include <string>

#include "game/layout.hpp"

namespace game::Stage8 {

struct Stage8HomeGui {
  layout::Image bg;
  layout::Image leftButton, centerButton, rightButton;  // the poles' buttons, ids 1 to 3
  layout::Image buttonPosition;                          // w × h: the buttons' size and the dishes' height
  struct Items {
    std::array<std::string, 5> fn;  // widest first
    float w = 0, x = 0, y = 0;      // x: the left pole's; y: the foot of every stack
  } imageItems;
  layout::Text score;  // the clock text
  layout::Image bgroundTime, goImage;
  layout::Button replayButton, pauseButton;

  static Stage8HomeGui make();
};

}  // namespace game::Stage8
