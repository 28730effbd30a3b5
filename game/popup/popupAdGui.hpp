#pragma once
// Layout of the other-games list, from G's content metrics.
#include <string>

#include "game/layout.hpp"

namespace game::popup {

struct popupAdGui {
  layout::Image bg;
  std::string mask;
  layout::Button btnExit;

  static popupAdGui make();
};

}  // namespace game::popup
