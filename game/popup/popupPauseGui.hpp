#pragma once
// Layout of the pause popup, from G's content metrics.
#include "game/layout.hpp"

namespace game {

struct popupPauseGui {
  layout::Image bg, pauseAva;
  layout::Button btnHome, btnResume, btnReplay, btnExit;

  static popupPauseGui make();
};

}  // namespace game
