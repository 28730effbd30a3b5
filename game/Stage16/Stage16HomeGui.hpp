#pragma once
// Layout of stage 16's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include "game/layout.hpp"

namespace game::Stage16 {

struct Stage16HomeGui {
  layout::Image go;           // the frame's ready-tick Go at the stage's place
  layout::Text txtTimePlay;   // the game clock's text
  layout::Image doorClose, doorOpen;
  layout::Image boy2, girl2;  // the visitor in the doorway
  layout::Image boy1, girl1;  // the side figures: boy1's place is the left side, girl1's the right
  layout::Image btnLeft, btnRight;

  static Stage16HomeGui make();
};

}  // namespace game::Stage16
