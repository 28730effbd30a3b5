#include "game/Stage3/Stage3HomeGui.hpp"

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage3 {

Stage3HomeGui Stage3HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, W = contentSize().W, H = contentSize().H;
  Stage3HomeGui g;
  g.txtTimer = frameGui().timer;
  g.txtTimer.text = "20:00";
  g.go = frameGui().go;
  g.go.x = X;
  g.go.y = 90;
  g.toothBrush = {"Images/Stage3/brush.png", 160, 33, 120, Y + 30};
  g.insect = {"Images/Stage3/stains.png", 23, 23, 50, Y + 7};
  g.btnLeft = {"Images/Stage3/left.png", 90, 90, 55, H - 80, 1.0f, 0.86f};
  g.btnRight = {"Images/Stage3/right.png", 90, 90, W - 60, H - 80, 1.0f, 0.86f};
  g.splash = {"Images/Stage3/Animation-27.png", 351.0f / 7.0f, 50, 7};
  return g;
}

}  // namespace game::Stage3
