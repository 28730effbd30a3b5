#include "game/Stage16/Stage16HomeGui.hpp"

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage16 {

Stage16HomeGui Stage16HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  Stage16HomeGui g;
  g.txtTimePlay = {"Forte", 25, {1, 1, 1, 1}, 280, 25, "20:00"};
  g.go = frameGui().go;
  g.go.x = X;
  g.go.y = 90;
  g.doorClose = {"Images/Stage16/doorClose.png", 320, 185, X, Y - 60};
  g.doorOpen = {"Images/Stage16/doorOpen.png", 320, 185, X, Y - 60};
  g.boy2 = {"Images/Stage16/boy2.png", 80, 200, X, Y - 65};
  g.girl2 = {"Images/Stage16/girl2.png", 80, 200, X, Y - 65};
  g.boy1 = {"Images/Stage16/boy1.png", 85, 255, 40, Y + 20};
  g.girl1 = {"Images/Stage16/girl1.png", 85, 255, 275, Y + 20};
  g.btnLeft = {"Images/Stage16/btnLeft.png", 90, 90, 55, H - 60};
  g.btnRight = {"Images/Stage16/btnRight.png", 90, 90, 265, H - 60};
  return g;
}

}  // namespace game::Stage16
