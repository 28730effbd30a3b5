#include "game/popup/popupFailGui.hpp"

#include "game/content.hpp"

namespace game {

popupFailGui popupFailGui::make() {
  popupFailGui g;
  g.bg = {"Images/gui/bg1.png", 320, 568, contentSize().X, contentSize().Y};
  g.angryFace = {"Images/gui/gian.png", 224, 341, 140, contentSize().Y + 10};
  g.smileFace = {"Images/gui/cuoi.png", 224, 341, 140, contentSize().Y + 10};
  g.cut = {"Images/gui/cut.png", 154, 102, 235, contentSize().Y + 10};
  g.btnHome = {"Images/gui/home.png", 60, 60, 55, contentSize().H - 45, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 60, 60, 260, contentSize().H - 45, 1.0f, 0.86f};
  return g;
}

}  // namespace game
