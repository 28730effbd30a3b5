#include "game/Stage8/Stage8HomeGui.hpp"

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage8 {

Stage8HomeGui Stage8HomeGui::make() {
  const float Y = contentSize().Y, H = contentSize().H;
  const std::string dir = "Images/Stage8/";
  const auto& f = frameGui();
  Stage8HomeGui g;
  g.bg = FrameGui::bg(8);
  g.buttonPosition = {"", 90, 90, 0, 0};
  g.leftButton = {dir + "leftButton.png", 90, 90, 50, H - 60};
  g.centerButton = {dir + "centerButton.png", 90, 90, 160, H - 60};
  g.rightButton = {dir + "rightButton.png", 90, 90, 270, H - 60};
  g.imageItems = {{dir + "blue.png", dir + "green.png", dir + "purple.png", dir + "red.png", dir + "ye.png"},
                  120, 50, Y + 60};
  g.score = {"Forte", 25, {1, 1, 1, 1}, 280, 25, "0 PTS"};
  g.bgroundTime = f.bgroundTime;
  g.goImage = f.goImage;
  g.replayButton = f.replayButton;
  g.pauseButton = f.pauseButton;
  return g;
}

}  // namespace game::Stage8
