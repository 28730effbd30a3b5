#include "game/Stage6/Stage6HomeGui.hpp"

#include <string>

#include "game/global1.hpp"

namespace game::Stage6 {

Stage6HomeGui Stage6HomeGui::make() {
  const float X = G.X, Y = G.Y, W = G.W, H = G.H;
  Stage6HomeGui g;
  g.bg = {"Images/Stage6/bg.png", 320, 568, X, Y};
  g.buttonPosition = {"", 90, 90, 60, H - 70};
  g.buttonX = {60, 160, 260};
  for (int k = 1; k <= 6; ++k) {
    g.image[k - 1] = {"Images/Stage6/a" + std::to_string(k) + ".png", 90, 90, 0, 0};
    g.food[k - 1] = {"Images/Stage6/f" + std::to_string(k) + ".png", 90 * 0.9f, 90 * 0.9f, 0, Y + 15};
  }
  g.displayWidth = W;
  g.goImage = {"Images/FONT/Go.png", 130, 50, 170, 180};
  g.actionImage = {"Images/FONT/Go.png", 100, 50, 50, 40};
  g.action = {"Images/gui/cutboard.png", 629, 629, 160, 160};
  for (int i = 0; i < 10; ++i) g.round[i] = {"Images/gui/txtRound/" + std::to_string(i + 1) + ".png", 17, 17, 0, 0};
  g.round[0].x = 152;
  g.round[0].y = 275;
  g.timer = {"Forte", 20, {1, 1, 1, 1}, 280, 25, "20"};
  g.bgroundTime = {"Images/gui/bgroundTime.png", 80, 25, 270, 25};
  g.pts = {"Images/gui/pts.png", 45, 22, 287, 63};
  g.perfectImage = {"Images/gui/perfect.png", 100, 100, 160, 240};
  g.goodImage = {"Images/gui/good.png", 100, 100, 160, 240};
  g.okImage = {"Images/gui/ok.png", 100, 100, 160, 240};
  g.replayButton = {"Images/gui/replay.png", 50, 50, 25, 40};
  g.pauseButton = {"Images/gui/pause.png", 50, 50, 25, 100, std::nullopt, std::nullopt, 60.f, 60.f};
  return g;
}

}  // namespace game::Stage6
