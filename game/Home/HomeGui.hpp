#pragma once
// Layout of the home scene, from G's content metrics. Every picture lies in "Images/home/".
#include <array>
#include <string>

#include "game/global1.hpp"
#include "game/popup/guiEntries.hpp"

namespace game::Home {

struct ScrollEntry {
  float l = 0, t = 0, w = 0, h = 0;
  float friction = 0.9f;
  std::string mask;
};

struct HomeGui {
  popup::ImageEntry bg, bgName, moreGame;
  popup::ButtonEntry btnRank, btnFacebook, btnSetting;
  popup::ImageEntry circle;       // the ring picture, one per page
  popup::ImageEntry buttonTouch;  // the lock picture; placed at each stage's ring place
  std::array<popup::ImageEntry, kStageCount> stage;  // entry k - 1 for stage k, at its ring place
  ScrollEntry scrvGame;
  float ar = 0;  // content height ÷ content width

  static HomeGui make();
};

// Offset from the content centre of the ring place of stage k (1 to 18): six places clockwise from
// the top, the same on every page.
popup::ImageEntry ringPlace(int stage);
// The page (0 to 2) and the ring place (0 to 5) of stage k.
inline int pageOf(int stage) { return (stage - 1) / 6; }
inline int ringOf(int stage) { return (stage - 1) % 6; }

}  // namespace game::Home
