#include "game/Stage7/Stage7HomeGui.hpp"

#include <string>

#include "game/global1.hpp"

namespace game::Stage7 {

Stage7HomeGui Stage7HomeGui::make() {
  const float X = G.X, Y = G.Y, H = G.H;
  Stage7HomeGui g;
  g.bg = {"Images/Stage7/bg.png", 320, 568, X, Y};
  g.bgroundTime = {"Images/gui/bgroundTime.png", 80, 25, 270, 25};
  g.txtTimePlay = {"Forte", 25, {1, 1, 1, 1}, 280, 25, ""};
  g.go = {"Images/FONT/Go.png", 130, 48.5f, X, 150};
  g.cutBoard = {"Images/gui/cutboard.png", 320, 320, X, 160};
  for (int i = 0; i < 10; ++i) g.round[i] = {"Images/gui/txtRound/" + std::to_string(i + 1) + ".png", 17, 17, 0, 0};
  g.round[0].x = 152;
  g.round[0].y = 275;
  g.iconPerfect = {"Images/gui/perfect.png", 100, 100, X, 150};
  g.iconGood = {"Images/gui/good.png", 100, 100, X, 150};
  g.iconOk = {"Images/gui/ok.png", 100, 100, X, 150};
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
  g.btnPause = {"Images/gui/pause.png", 50, 50, 25, 100, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 50, 50, 25, 40, 1.0f, 0.86f};
  return g;
}

}  // namespace game::Stage7
