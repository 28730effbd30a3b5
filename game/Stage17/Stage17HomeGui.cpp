#include "game/Stage17/Stage17HomeGui.hpp"

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage17 {

Stage17HomeGui Stage17HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, W = contentSize().W, H = contentSize().H;
  const auto& frame = frameGui();
  Stage17HomeGui g;
  g.buttonPosition.x = {60, 160, 260};
  g.buttonPosition.y = H - 60;
  for (int k = 1; k <= 6; ++k) g.buttonImage[k - 1] = "Images/Stage17/b" + std::to_string(k) + ".png";
  for (int k = 1; k <= 7; ++k) g.foodImage[k - 1] = "Images/Stage17/f" + std::to_string(k) + ".png";
  g.foodSize = g.buttonPosition.w * 0.7f;
  g.transparentImage = {"Images/Stage17/transparent(1).png", 100, 250, X, Y};
  g.displayWidth = W;
  g.displayHeight = H;
  g.action = {"Images/gui/cutboard.png", 629, 629, 160, 200};
  g.round = frame.round;
  g.round.x = 152;
  g.round.y = 320;
  g.perfectImage = {frame.perfect.fn, 100, 100, 280, 240};
  g.goodImage = {frame.good.fn, 100, 100, 280, 240};
  g.okImage = {frame.ok.fn, 100, 100, 280, 240};
  g.spriteText = {"native.systemFontBold", 22, {1, 0, 0, 1}, 95, 310, "Round"};
  g.leftButton = {"Images/Stage17/leftButton.png", 90, 90, 60, H - 60};
  g.centerButton = {"Images/Stage17/centerButton.png", 90, 90, 160, H - 60};
  g.rightButton = {"Images/Stage17/rightButton.png", 90, 90, 260, H - 60};
  return g;
}

}  // namespace game::Stage17
