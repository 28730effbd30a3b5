#pragma once
// Layout of stage 3's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include "game/layout.hpp"

namespace game::Stage3 {

struct Stage3HomeGui {
  layout::Text txtTimer;     // "Forte" 25, white, first text "20:00"
  layout::Image go;          // the frame's ready-tick Go at (X, 90)
  layout::Image toothBrush;  // its x is the brush's place on the track
  layout::Image insect;      // the stain, at the place of slot 1
  layout::Button btnLeft, btnRight;  // game controls: their pressed look is not used
  layout::Sheet splash;      // seven frames of a sheet 351 wide

  static Stage3HomeGui make();
};

}  // namespace game::Stage3
