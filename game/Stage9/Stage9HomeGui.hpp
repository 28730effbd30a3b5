#pragma once
// Layout of stage 9's play scene, from the content metrics of G.
#include <array>

#include "game/layout.hpp"

namespace game::Stage9 {

struct Stage9HomeGui {
  layout::Image bg, bgroundTime, goImage, round;
  layout::Text timer;
  layout::Image perfectImage, goodImage, okImage;
  std::array<layout::Image, 3> miralune;  // the figures; slot i is the place of entry i
  std::array<layout::Image, 2> dog;       // first and second dog; x is the slot's
  layout::Image leftButton, centerButton, rightButton;
  layout::Image buttonPosition;  // the buttons' size
  layout::Text score;            // style of "GAME OVER", at the content centre
  layout::Image cutBoard;        // not an entry of the table: the board's file, size and place
  layout::Button replayButton, pauseButton;

  static Stage9HomeGui make();
};

}  // namespace game::Stage9
