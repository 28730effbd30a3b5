#pragma once
// Layout of stage 7's play scene, from the content metrics of G.
#include <array>

#include "game/layout.hpp"

namespace game::Stage7 {

struct Stage7HomeGui {
  layout::Image bg, bgroundTime, go, cutBoard;
  layout::Text txtTimePlay;
  std::array<layout::Image, 10> round;  // only the first carries the place
  layout::Image iconPerfect, iconGood, iconOk;
  std::array<layout::Image, 10> digit;  // operand digits 0 to 9 (`zero` to `nine`)
  layout::Image argument1, argument2;   // places of the operands
  layout::Image sum, sub, equal;
  std::array<layout::Image, 20> tile;   // answer tiles 0 to 19 (`bzero` to `bnineteen`)
  layout::Image btnButton;              // the empty slot; the first of three
  std::array<float, 3> slotX{};
  layout::Button btnPause, btnReplay;

  static Stage7HomeGui make();
};

}  // namespace game::Stage7
