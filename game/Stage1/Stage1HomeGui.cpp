#include "game/Stage1/Stage1HomeGui.hpp"

#include "game/global1.hpp"

namespace game::Stage1 {

Stage1HomeGui Stage1HomeGui::make() {
  const float Y = G.Y, H = G.H;
  const pf::Color white{1, 1, 1, 1};
  Stage1HomeGui g;
  g.bg = {"Images/Stage1/bg.png", 320, 568, 160, Y};
  g.redHammer = {"Images/Stage1/redHammer.png", 90, 90, 53.5f, H - 55};
  g.yellowHammer = {"Images/Stage1/yellowHammer.png", 90, 90, 160.5f, H - 55};
  g.greenHammer = {"Images/Stage1/greenHammer.png", 90, 90, 267.5f, H - 55};
  g.dancer = {"Images/Stage1/clock.png", 278, 248, 2};
  g.timer = {"20", "Forte", 25, white, 280, 25};
  g.score = {"", "Forte", 30, white, 0, 0};
  g.bgroundTime = {"Images/gui/bgroundTime.png", 80, 25, 270, 25};
  g.pts = {"Images/gui/pts.png", 45, 22, 287, 63};
  g.goImage = {"Images/FONT/Go.png", 130, 50, 170, 180};
  g.replayButton = {"Images/gui/replay.png", 50, 50, 50, 50, 25, 40};
  g.pauseButton = {"Images/gui/pause.png", 50, 50, 60, 60, 25, 100};
  return g;
}

}  // namespace game::Stage1
