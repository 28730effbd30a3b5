#pragma once
// Layout of stage 10's play scene, from the content metrics of G.
#include <array>

#include "game/layout.hpp"

namespace game::Stage10 {

struct Stage10HomeGui {
  layout::Image bg, bgroundTime;
  layout::Text txtTimePlay;
  layout::Image dogLie, dogSit, dogStand;  // their places are dogs 1, 2 and 3's
  std::array<layout::Image, 3> horn;       // horn1 to horn3, ids 1 to 3
  layout::Image go, iconOk, iconGood, iconPerfect, cutBoard, round;
  layout::Button btnPause, btnReplay;

  static Stage10HomeGui make();
};

}  // namespace game::Stage10
