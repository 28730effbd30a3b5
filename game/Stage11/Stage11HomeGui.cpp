#include "game/Stage11/Stage11HomeGui.hpp"

#include "game/content.hpp"

namespace game::Stage11 {

Stage11HomeGui Stage11HomeGui::make() {
  const float Y = contentSize().Y, H = contentSize().H;
  const pf::Color white{1, 1, 1, 1};
  Stage11HomeGui g;
  g.spWay = {"Images/Stage11/spWay.png", 137.33333333333334f, 619, 6};
  g.wayY = Y + 85;
  g.miralune = {"Images/Stage11/sp1.png", 375, 421, 2};
  g.miralune30 = {"Images/Stage11/sp2.png", 375, 421, 2};
  g.miralune60 = {"Images/Stage11/sp3.png", 375, 421, 2};
  g.miralune120 = {"Images/Stage11/sp4.png", 375, 421, 2};
  g.miralune150 = {"Images/Stage11/sp5.png", 375, 421, 2};
  g.walkerY = Y + 80;
  g.buttonPosition.y[0] = g.buttonPosition.y[1] = H - 70;
  const float bw = g.buttonPosition.w, bh = g.buttonPosition.h;
  g.leftButton = {"Images/Stage11/leftButton.png", bw, bh, g.buttonPosition.x[0], g.buttonPosition.y[0]};
  g.rightButton = {"Images/Stage11/rightButton.png", bw, bh, g.buttonPosition.x[1], g.buttonPosition.y[1]};
  g.displayWidth = contentSize().W;
  g.displayHeight = contentSize().H;
  g.timer = {"Forte", 25, white, 280, 25, "20"};
  g.score = {"Forte", 30, white, 240, 60, "0 PTS"};
  g.txtTime = {"Forte", 25, white, 280, 25, ""};
  return g;
}

}  // namespace game::Stage11
