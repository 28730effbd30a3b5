#pragma once
// Layout of the home scene, from G's content metrics. Every picture lies in "Images/home/".
#include <array>
#include <string>

#include "game/content.hpp"
#include "game/layout.hpp"

namespace game::Home {

struct ScrollEntry {
  float l = 0, t = 0, w = 0, h = 0;
  float friction = 0.9f;
  std::string mask;
};

struct HomeGui {
  layout::Image bg, bgName, moreGame;
  layout::Button btnRank, btnFacebook, btnSetting;
  layout::Image circle;       // the ring picture, one per page
  layout::Image buttonTouch;  // the lock picture; placed at each stage's ring place
  std::array<layout::Image, kStageCount> stage;  // entry k - 1 for stage k, at its ring place
  ScrollEntry scrvGame;
  float ar = 0;  // content height ÷ content width

  static HomeGui make();
};

// The hub's pages: six stages each, on a ring of six places, three pages for the eighteen stages.
inline constexpr int kSlotsPerPage = 6;
inline constexpr int kPages = kStageCount / kSlotsPerPage;
static_assert(kPages * kSlotsPerPage == kStageCount, "the hub's pages hold whole rings of stages");

// Offset from the content centre of the ring place of stage k (1 to kStageCount): six places clockwise
// from the top, the same on every page.
layout::Image ringPlace(int stage);
// The page (0 to kPages - 1) and the ring place (0 to 5) of stage k.
inline int pageOf(int stage) { return (stage - 1) / kSlotsPerPage; }
inline int ringOf(int stage) { return (stage - 1) % kSlotsPerPage; }

}  // namespace game::Home
