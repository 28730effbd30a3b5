#include "game/Stage6/Stage6HomeGui.hpp"

#include <string>

#include "game/content.hpp"

namespace game::Stage6 {

Stage6HomeGui Stage6HomeGui::make() {
  const float Y = contentSize().Y, W = contentSize().W, H = contentSize().H;
  Stage6HomeGui g;
  g.buttonPosition = {"", 90, 90, 60, H - 70};
  g.buttonX = {60, 160, 260};
  for (int k = 1; k <= 6; ++k) {
    g.image[k - 1] = {"Images/Stage6/a" + std::to_string(k) + ".png", 90, 90, 0, 0};
    g.food[k - 1] = {"Images/Stage6/f" + std::to_string(k) + ".png", 90 * 0.9f, 90 * 0.9f, 0, Y + 15};
  }
  g.displayWidth = W;
  g.actionImage = {"Images/FONT/Go.png", 100, 50, 50, 40};
  g.action = {"Images/gui/cutboard.png", 629, 629, 160, 160};
  g.timer = {"Forte", 20, {1, 1, 1, 1}, 280, 25, "20"};
  g.rating = {160, 240};
  return g;
}

}  // namespace game::Stage6
