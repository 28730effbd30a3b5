#pragma once
// Layout of the fail popup, from G's content metrics.
#include "game/layout.hpp"

namespace game {

struct popupFailGui {
  layout::Image bg, angryFace, smileFace, cut;
  layout::Button btnHome, btnReplay;

  static popupFailGui make();
};

}  // namespace game
