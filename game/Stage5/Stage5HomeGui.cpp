#include "game/Stage5/Stage5HomeGui.hpp"

#include <string>

#include "game/global1.hpp"

namespace game::Stage5 {

Stage5HomeGui Stage5HomeGui::make() {
  const float X = G.X, Y = G.Y, H = G.H;
  Stage5HomeGui g;
  g.bg = {"Images/Stage5/bg.png", 320, 568, X, Y};
  g.bgroundTime = {"Images/gui/bgroundTime.png", 80, 25, 270, 25};
  g.txtTimePlay = {"Forte", 25, {1, 1, 1, 1}, 280, 25, ""};
  g.go = {"Images/FONT/Go.png", 130, 48.5f, X, 90};
  g.cutBoard = {"Images/gui/cutboard.png", 320, 320, X, 160};
  for (int i = 0; i < 10; ++i) g.round[i] = {"Images/gui/txtRound/" + std::to_string(i + 1) + ".png", 17, 17, 0, 0};
  g.round[0].x = 152;
  g.round[0].y = 275;
  g.iconPerfect = {"Images/gui/perfect.png", 100, 100, 270, 150};
  g.iconGood = {"Images/gui/good.png", 100, 100, 270, 150};
  g.iconOk = {"Images/gui/ok.png", 100, 100, 270, 150};
  const char* names[] = {"blue", "green", "purple", "red", "yellow"};
  const char* buttons[] = {"btnBlue", "btnGreen", "btnPurple", "btnRed", "btnYellow"};
  for (int i = 0; i < 5; ++i) {
    g.figure[i] = {std::string("Images/Stage5/") + names[i] + ".png", 106.5f, 141.5f, X, Y + 60};
    g.button[i] = {std::string("Images/Stage5/") + buttons[i] + ".png", 90, 90, 0, 0};
  }
  g.button[0].x = 55;
  g.button[0].y = H - 55;
  g.slotX = {55, 160, 265};
  g.btnPause = {"Images/gui/pause.png", 50, 50, 25, 100, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 50, 50, 25, 40, 1.0f, 0.86f};
  return g;
}

}  // namespace game::Stage5
