#pragma once
// Layout of stage 7's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage7 {

struct Stage7HomeGui {
  std::array<layout::Image, 10> digit;  // operand digits 0 to 9 (`zero` ... `nine`)
  layout::Image argument1, argument2;   // places of the first and second operand
  layout::Image sum, sub, equal;
  std::array<layout::Image, 20> tile;   // answer tiles 0 to 19 (`bzero` ... `bnineteen`)
  layout::Image btnButton;              // the empty slot, at the first of the three
  std::array<float, 3> slotX{};
  pf::Point go, rating;                 // places of Go and of the three ratings

  static Stage7HomeGui make();
};

}  // namespace game::Stage7
