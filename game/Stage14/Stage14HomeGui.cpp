#include "game/Stage14/Stage14HomeGui.hpp"

#include "game/content.hpp"

namespace game::Stage14 {

Stage14HomeGui Stage14HomeGui::make() {
  const float Y = contentSize().Y, H = contentSize().H;
  Stage14HomeGui g;
  g.buttonPosition = {90, 90, {50, 160, 270}, {H - 70, H - 70, H - 70}};
  g.leftButton = {"Images/Stage14/button.png", g.buttonPosition.w, g.buttonPosition.h, 80, H - 70};
  g.rightButton = {"Images/Stage14/button.png", g.buttonPosition.w, g.buttonPosition.h, 240, H - 70};
  g.pinImage = {{"Images/Stage14/pin1.png", "Images/Stage14/pin2.png", "Images/Stage14/pin3.png"}, 840, 120,
                80, 240, Y - 40};
  const float frame = g.pinImage.w / 7;
  g.higherSheet = {g.pinImage.fn[0], frame, g.pinImage.h, 7};
  g.lowerSheet = {g.pinImage.fn[1], frame, g.pinImage.h, 7};
  g.level = {g.pinImage.fn[2], 104, 100, 0, Y - 40};
  g.lineLeft = {"Images/Stage14/line.png", 147, 321, 79, Y - 226};
  g.lineRight = {"Images/Stage14/line.png", 147, 321, 239, Y - 226};
  return g;
}

}  // namespace game::Stage14
