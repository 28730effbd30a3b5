#include "game/Stage5/Stage5HomeGui.hpp"

#include <string>

#include "game/content.hpp"

namespace game::Stage5 {

Stage5HomeGui Stage5HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  Stage5HomeGui g;
  const char* figures[] = {"blue", "green", "purple", "red", "yellow"};
  const char* buttons[] = {"btnBlue", "btnGreen", "btnPurple", "btnRed", "btnYellow"};
  for (int i = 0; i < 5; ++i) {
    g.figure[i] = {std::string("Images/Stage5/") + figures[i] + ".png", 106.5f, 141.5f, X, Y + 60};
    g.button[i] = {std::string("Images/Stage5/") + buttons[i] + ".png", 90, 90, 0, 0};
  }
  g.button[0].x = 55;
  g.button[0].y = H - 55;
  g.slotX = {55, 160, 265};
  g.go = {X, 90};
  g.rating = {270, 150};
  return g;
}

}  // namespace game::Stage5
