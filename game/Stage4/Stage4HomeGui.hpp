#pragma once
// Layout of stage 4's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage4 {

struct Stage4HomeGui {
  layout::Text txtTime;  // "Forte" 25, white
  layout::Image go;      // the frame's ready-tick Go at (X, 150)
  layout::Image map;     // a closet cell, at the place of cell 1
  // Garments 1 to 6 (coats1, coats2, dress1, dress2, pants1, pants2) and their answer buttons; the first
  // button carries the place of answer slot 1.
  std::array<layout::Image, 6> garments, buttons;
  pf::Point ratingAt;    // the three ratings' place

  static Stage4HomeGui make();
};

}  // namespace game::Stage4
