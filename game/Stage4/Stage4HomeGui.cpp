#include "game/Stage4/Stage4HomeGui.hpp"

#include <string>

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage4 {

Stage4HomeGui Stage4HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  Stage4HomeGui g;
  g.txtTime = frameGui().timer;
  g.txtTime.text = "";
  g.go = frameGui().go;
  g.go.x = X;
  g.go.y = 150;
  g.map = {"Images/Stage4/1.png", 50, 76, 63, Y - 146};
  const char* garment[6] = {"a1", "a2", "v1", "v2", "q1", "q2"};
  for (size_t i = 0; i < 6; ++i) {
    g.garments[i] = {std::string("Images/Stage4/") + garment[i] + ".png", 50, 76, 0, 0};
    g.buttons[i] = {std::string("Images/Stage4/btn") + garment[i] + ".png", 90, 90, 0, 0};
  }
  g.buttons[0].x = 55;
  g.buttons[0].y = H - 70;
  g.ratingAt = {X, 150};
  return g;
}

}  // namespace game::Stage4
