#pragma once
// Layout of the fail popup, from G's content metrics.
#include "game/popup/guiEntries.hpp"

namespace game {

struct popupFailGui {
  popup::ImageEntry bg, angryFace, smileFace, cut;
  popup::ButtonEntry btnHome, btnReplay;

  static popupFailGui make();
};

}  // namespace game
