#include "game/Stage7/Stage7HomeGui.hpp"

#include <string>

#include "game/content.hpp"

namespace game::Stage7 {

Stage7HomeGui Stage7HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  Stage7HomeGui g;
  for (int d = 0; d < 10; ++d) {
    float side = d == 9 ? 65.f : 60.f;
    g.digit[d] = {"Images/Stage7/" + std::to_string(d) + ".png", side, side, 0, 0};
  }
  g.argument1 = {"", 0, 0, 60, Y - 20};
  g.argument2 = {"", 0, 0, 150, Y - 20};
  g.sum = {"Images/Stage7/sum.png", 40, 40, 100, Y - 20};
  g.sub = {"Images/Stage7/sub.png", 40, 40, 100, Y - 20};
  g.equal = {"Images/Stage7/equal.png", 40, 40, 210, Y - 20};
  for (int n = 0; n < 20; ++n) g.tile[n] = {"Images/Stage7/b" + std::to_string(n) + ".png", 90, 90, 0, 0};
  g.btnButton = {"Images/Stage7/button.png", 90, 90, 60, H - 60};
  g.slotX = {60, 160, 260};
  g.go = {X, 150};
  g.rating = {X, 150};
  return g;
}

}  // namespace game::Stage7
