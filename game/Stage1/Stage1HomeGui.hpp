#pragma once
// Layout of stage 1's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include "game/layout.hpp"

namespace game::Stage1 {

struct Stage1HomeGui {
  layout::Image redHammer, yellowHammer, greenHammer;  // under the left, middle and right column
  layout::Sheet dancer;                                // the ringing alarm clock
  layout::Image crack;                                 // where a broken one stood
  layout::Text score;                                  // its colour is the clock text's normal one

  static Stage1HomeGui make();
};

}  // namespace game::Stage1
