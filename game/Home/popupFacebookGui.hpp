#pragma once
// Layout of the share panel, from G's content metrics. Every picture lies in "Images/login/".
#include "game/layout.hpp"

namespace game::Home {

struct popupFacebookGui {
  layout::Image bg, star;  // star: the first of five, 35 apart
  layout::Text txtScore;
  layout::Button btnBack, btnNext;

  static popupFacebookGui make();
};

}  // namespace game::Home
