#include "game/Stage15/Stage15HomeGui.hpp"

#include "game/content.hpp"

namespace game::Stage15 {

Stage15HomeGui Stage15HomeGui::make() {
  const float Y = contentSize().Y, H = contentSize().H;
  Stage15HomeGui g;
  g.buttonPosition = {90, 90, {50, 160, 270}, {H - 70, H - 70, H - 70}};
  g.leftButton = {"Images/Stage15/dislike.png", g.buttonPosition.w, g.buttonPosition.h, 80, H - 70};
  g.rightButton = {"Images/Stage15/like.png", g.buttonPosition.w, g.buttonPosition.h, 240, H - 70};
  g.hand = {"Images/Stage15/hand.png", 200, 280, 160, Y - 40};
  g.miralune = {layout::Image{"Images/Stage15/h1.png", 150, 300, 160, Y - 20},
                layout::Image{"Images/Stage15/h2.png", 150, 300, 160, Y - 20}};
  g.timer = {"Forte", 20, {1, 1, 1, 1}, 280, 25, ""};
  g.ratingsAt = {280, 220};
  return g;
}

}  // namespace game::Stage15
