#pragma once
// Layout of the leaderboard browser, from G's content metrics. The stage page's entries give sizes and
// offsets from the page's own anchor point.
#include <array>
#include <string>

#include "game/layout.hpp"

namespace game::Home {

struct RankScroll {
  float l = 0, t = 0, w = 0, h = 0;
  float friction = 0.9f;
  std::string mask;
};

struct popupRankGui {
  layout::Image bg, miralune;
  layout::Button btnHome, btnPlay;
  layout::Image bgStage, bgFriend, noStar, star;
  layout::Text txtTopUserName;
  std::array<layout::Image, 3> rank;
  RankScroll scrvRank;
  layout::Image viewDovrin;

  static popupRankGui make();
};

}  // namespace game::Home
