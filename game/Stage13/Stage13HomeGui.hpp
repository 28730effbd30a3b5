#pragma once
// Layout of stage 13's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage13 {

struct Stage13HomeGui {
  layout::Image empty;                 // water cell: the seven fixed cells and every gap; its place is the row's origin
  layout::Image blueFloat, redFloat;   // their places are not used
  layout::Image person;                // the girl, placed by the scene
  std::array<layout::Image, 6> gift;   // 20 above the cell that carries one
  layout::Image bonus3;                // the plus-three sign of a gift
  layout::Image btnBlueFloat, btnRedFloat;  // one-cell hop (id 1), two-cell hop (id 2)
  pf::Point goAt{0, 90};               // the ready-tick Go
  layout::Text txtTimePlay;            // the clock text
  // Carried by the layout; the scene shows neither.
  layout::Text txtTimeReady, txtTimeScore;

  static Stage13HomeGui make();
};

}  // namespace game::Stage13
