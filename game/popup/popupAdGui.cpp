/*
 * Gives the list's background, scroll mask and close button their pictures, sizes and places
 * around G's centre.
 */
#include "game/popup/popupAdGui.hpp"

#include "game/global1.hpp"

namespace game::popup {

popupAdGui popupAdGui::make() {
  popupAdGui g;
  g.bg = {"Images/setting/BG.png", 290, 390, G.X, G.Y + 5};
  g.mask = "Images/gui/mask256x356.png";
  g.btnExit = {"Images/setting/x.png", 30, 30, 275, G.Y - 160};
  return g;
}

}  // namespace game::popup
