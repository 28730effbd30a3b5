#pragma once
// Layout of the pause popup, from G's content metrics.
#include "game/popup/guiEntries.hpp"

namespace game {

struct popupPauseGui {
  popup::ImageEntry bg, pauseAva;
  popup::ButtonEntry btnHome, btnResume, btnReplay, btnExit;

  static popupPauseGui make();
};

}  // namespace game
