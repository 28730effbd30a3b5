#include "game/Stage1/Stage1HomeGui.hpp"

#include "game/content.hpp"

namespace game::Stage1 {

Stage1HomeGui Stage1HomeGui::make() {
  const float H = contentSize().H;
  Stage1HomeGui g;
  g.redHammer = {"Images/Stage1/redHammer.png", 90, 90, 53.5f, H - 55};
  g.yellowHammer = {"Images/Stage1/yellowHammer.png", 90, 90, 160.5f, H - 55};
  g.greenHammer = {"Images/Stage1/greenHammer.png", 90, 90, 267.5f, H - 55};
  g.dancer = {"Images/Stage1/clock.png", 278, 248, 2};
  g.crack = {"Images/Stage1/crack.png", 180, 180, 0, 0};
  g.score = {"Forte", 30, {1, 1, 1, 1}, 0, 0};
  return g;
}

}  // namespace game::Stage1
