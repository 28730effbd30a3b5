#include "game/popup/popupAdGui.hpp"

#include "game/content.hpp"

namespace game::popup {

popupAdGui popupAdGui::make() {
  popupAdGui g;
  g.bg = {"Images/setting/BG.png", 290, 390, contentSize().X, contentSize().Y + 5};
  g.mask = "Images/gui/mask256x356.png";
  g.btnExit = {"Images/setting/x.png", 30, 30, 275, contentSize().Y - 160};
  return g;
}

}  // namespace game::popup
