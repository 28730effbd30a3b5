/*
 * Places the fail popup's pictures and buttons; both faces share one size and centre so one can
 * replace the other, and the buttons are placed up from G.H.
 */
#include "game/popup/popupFailGui.hpp"

#include "game/global1.hpp"

namespace game {

popupFailGui popupFailGui::make() {
  popupFailGui g;
  g.bg = {"Images/gui/bg1.png", 320, 568, G.X, G.Y};
  g.angryFace = {"Images/gui/gian.png", 224, 341, 140, G.Y + 10};
  g.smileFace = {"Images/gui/cuoi.png", 224, 341, 140, G.Y + 10};
  g.cut = {"Images/gui/cut.png", 154, 102, 235, G.Y + 10};
  g.btnHome = {"Images/gui/home.png", 60, 60, 55, G.H - 45, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 60, 60, 260, G.H - 45, 1.0f, 0.86f};
  return g;
}

}  // namespace game
