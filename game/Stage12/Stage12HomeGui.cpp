#include "game/Stage12/Stage12HomeGui.hpp"

#include "game/Stage12/rules.hpp"
#include "game/content.hpp"

namespace game::Stage12 {

Stage12HomeGui Stage12HomeGui::make() {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  Stage12HomeGui g;
  const char* buttons[3] = {"Images/Stage12/red.png", "Images/Stage12/gre.png", "Images/Stage12/ye.png"};
  for (int k = 1; k <= 3; ++k) {
    const auto i = static_cast<size_t>(k - 1);
    g.Button[i] = {buttons[i], g.buttonPosition.w, g.buttonPosition.h, rules::laneX(k), H - 60};
    g.wallet[i] = {"Images/Stage12/wallet.png", g.buttonPosition.w, g.buttonPosition.h, rules::laneX(k), Y + 80};
  }
  g.money = {"Images/Stage12/money.png", 60, 100, 0, 0};
  g.score = {"Forte", 38, {1, 0, 0, 1}, X, Y, "GAME OVER"};
  return g;
}

}  // namespace game::Stage12
