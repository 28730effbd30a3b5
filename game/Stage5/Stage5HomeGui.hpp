#pragma once
// Layout of stage 5's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage5 {

struct Stage5HomeGui {
  // Colours 1 to 5: blue, green, purple, red, yellow.
  std::array<layout::Image, 5> figure;  // the shown figure (`blue` ... `yellow`)
  std::array<layout::Image, 5> button;  // colour buttons (`btnBlue` ... ); only btnBlue carries the place
  std::array<float, 3> slotX{};         // the three slots on btnBlue's line
  pf::Point go, rating;                 // places of Go and of the three ratings

  static Stage5HomeGui make();
};

}  // namespace game::Stage5
