#include "game/Stage18/Stage18HomeGui.hpp"

#include <string>

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage18 {

Stage18HomeGui Stage18HomeGui::make() {
  const float H = contentSize().H;
  const auto& frame = frameGui();
  Stage18HomeGui g;
  g.leftButton = {"Images/Stage18/leftButton.png", 90, 90, 60, H - 60};
  g.centerButton = {"Images/Stage18/centerButton.png", 90, 90, 160, H - 60};
  g.rightButton = {"Images/Stage18/rightButton.png", 90, 90, 260, H - 60};
  g.buttonPosition.x = {50, 160, 270};
  g.buttonPosition.y = {H - 70, H - 70, H - 70};
  for (int k = 1; k <= 5; ++k) g.mos[k - 1] = {"Images/Stage18/" + std::to_string(k) + ".png", 80, 80, 0, 0};
  g.flying = {g.mos[3].fn, 138, 102, 2};
  g.perfectImage = {frame.perfect.fn, 100, 100, 160, 240};
  g.goodImage = {frame.good.fn, 100, 100, 160, 240};
  g.okImage = {frame.ok.fn, 100, 100, 160, 240};
  return g;
}

}  // namespace game::Stage18
