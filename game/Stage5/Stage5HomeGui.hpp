#pragma once
// Layout of stage 5's play scene, from the content metrics of G.
#include <array>

#include "game/layout.hpp"

namespace game::Stage5 {

struct Stage5HomeGui {
  layout::Image bg, bgroundTime, go, cutBoard;
  layout::Text txtTimePlay;
  std::array<layout::Image, 10> round;  // only the first carries the place
  layout::Image iconPerfect, iconGood, iconOk;
  // The shown figure and the colour buttons, colours 1 to 5: blue, green, purple, red, yellow.
  std::array<layout::Image, 5> figure;
  std::array<layout::Image, 5> button;  // only the first (btnBlue) carries the place
  std::array<float, 3> slotX{};         // the three slots on btnBlue's line
  layout::Button btnPause, btnReplay;

  static Stage5HomeGui make();
};

}  // namespace game::Stage5
