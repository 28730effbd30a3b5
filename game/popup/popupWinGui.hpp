#pragma once
// Layout of the win popup, from G's content metrics.
#include <array>

#include "game/layout.hpp"

namespace game {

struct popupWinGui {
  layout::Image bg, yourScore, noStar, star, pts, ms, bgFriend;
  layout::Text txtLevel, txtTopUserName;
  std::array<layout::Image, 3> rank;
  layout::Button btnHome, btnReplay, btnShareFace;
  float starStep = 58;  // the five slots from noStar's x
  float labelY = 150;   // the five labels under the slots

  static popupWinGui make();
};

}  // namespace game
