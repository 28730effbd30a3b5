#include "game/Stage13/Stage13HomeGui.hpp"

#include <string>

#include "game/content.hpp"

namespace game::Stage13 {

Stage13HomeGui Stage13HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  Stage13HomeGui g;
  g.empty = {"Images/Stage13/trong.png", 41, 33, 25, Y + 90};
  g.blueFloat = {"Images/Stage13/float-Blue.png", 41, 33, 0, 0};
  g.redFloat = {"Images/Stage13/float-red.png", 41, 33, 0, 0};
  g.person = {"Images/Stage13/person.png", 87, 200, 87, Y};
  for (size_t i = 0; i < 6; ++i) g.gift[i] = {"Images/Stage13/" + std::to_string(i + 1) + ".png", 40, 40, 0, 0};
  g.bonus3 = {"Images/Stage13/cong3.png", 50, 50, 110, Y + 40};
  g.btnBlueFloat = {"Images/Stage13/btnBlue.png", 90, 90, 70, H - 60};
  g.btnRedFloat = {"Images/Stage13/btnRed.png", 90, 90, 240, H - 60};
  g.goAt = {X, 90};
  g.txtTimePlay = {"Forte", 25, {1, 1, 1, 1}, 280, 25, "20:00"};
  g.txtTimeReady = {"Forte", 40, {1, 0, 0, 1}, 150, 90, ""};
  g.txtTimeScore = {"Forte", 30, {0, 0, 0, 1}, 240, 60, ""};
  return g;
}

}  // namespace game::Stage13
