#include "game/popup/popupPauseGui.hpp"

#include "game/content.hpp"

namespace game {

popupPauseGui popupPauseGui::make() {
  popupPauseGui g;
  g.bg = {"Images/gui/bgPause.png", 320, 480, contentSize().X, contentSize().Y};
  g.pauseAva = {"Images/gui/pauseAva.png", 180, 180, 160, contentSize().Y - 40};
  g.btnHome = {"Images/gui/home.png", 50, 50, 100, contentSize().Y + 100, 1.0f, 0.86f};
  g.btnResume = {"Images/gui/resume.png", 50, 50, 163, contentSize().Y + 100, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 50, 50, 226, contentSize().Y + 100, 1.0f, 0.86f};
  g.btnExit = {"Images/gui/x.png", 30, 30, 260, contentSize().Y - 120, std::nullopt, std::nullopt};
  return g;
}

}  // namespace game
