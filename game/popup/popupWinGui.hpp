#pragma once
// Layout of the win popup, from G's content metrics.
#include <array>

#include "game/popup/guiEntries.hpp"

namespace game {

struct popupWinGui {
  popup::ImageEntry bg, yourScore, noStar, star, pts, ms, bgFriend;
  popup::TextEntry txtLevel, txtTopUserName;
  std::array<popup::ImageEntry, 3> rank;
  popup::ButtonEntry btnHome, btnReplay, btnShareFace;
  float starStep = 58;  // the five slots from noStar's x
  float labelY = 150;   // the five labels under the slots

  static popupWinGui make();
};

}  // namespace game
