#include "game/Stage9/Stage9HomeGui.hpp"

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage9 {

Stage9HomeGui Stage9HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  const std::string dir = "Images/Stage9/";
  const auto& f = frameGui();
  Stage9HomeGui g;
  g.bg = FrameGui::bg(9);
  g.bgroundTime = f.bgroundTime;
  g.timer = f.timer;
  g.goImage = f.goImage;
  g.round = f.round;
  g.perfectImage = {f.perfect.fn, 100, 100, 160, 50};
  g.goodImage = {f.good.fn, 100, 100, 160, 50};
  g.okImage = {f.ok.fn, 100, 100, 160, 50};
  for (int i = 0; i < 3; ++i)
    g.miralune[static_cast<size_t>(i)] = {dir + "mrl" + std::to_string(i + 1) + ".png", 100, 270,
                                          50.0f + 110.0f * static_cast<float>(i), Y - 40};
  g.dog[0] = {dir + "d1.png", 100, 100, 0, Y + 60};
  g.dog[1] = {dir + "d2.png", 100, 100, 0, Y + 60};
  g.buttonPosition = {"", 90, 90, 0, 0};
  g.leftButton = {dir + "leftButton.png", 90, 90, 50, H - 70};
  g.centerButton = {dir + "centerButton.png", 90, 90, 160, H - 70};
  g.rightButton = {dir + "rightButton.png", 90, 90, 270, H - 70};
  g.score = {"Forte", 38, {1, 0, 0, 1}, X, Y, "GAME OVER"};
  g.cutBoard = {f.cutBoard.fn, 320, 320, 160, 160};
  g.replayButton = f.replayButton;
  g.pauseButton = f.pauseButton;
  return g;
}

}  // namespace game::Stage9
