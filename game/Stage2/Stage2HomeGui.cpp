#include "game/Stage2/Stage2HomeGui.hpp"

#include "game/content.hpp"

namespace game::Stage2 {

Stage2HomeGui Stage2HomeGui::make() {
  const float X = contentSize().X, W = contentSize().W, H = contentSize().H;
  const pf::Color white{1, 1, 1, 1};
  Stage2HomeGui g;
  g.line = {"Images/Stage2/line.png", 256, 20.5f, X, H - 130};
  g.leftButton = {"Images/Stage2/left.png", 90, 90, 60, H - 60};
  g.rightButton = {"Images/Stage2/right.png", 90, 90, 260, H - 60};
  g.paper = {"Images/Stage2/paper.png", 50, 50, W / 5, 0};
  g.tl = {"Images/Stage2/tl.png", 218, 224, 2};
  g.tlX = W / 5;
  g.tlY = H - 190;
  g.displayWidth = W;
  g.displayHeight = H;
  g.timer = {"Forte", 20, white, 280, 25, "20"};
  g.score = {"Forte", 38, white, 0, 0, ""};
  g.replayButton = layout::Button("Images/gui/replay.png", 50, 50, 25, 40).pressedSize(60, 60);
  return g;
}

}  // namespace game::Stage2
