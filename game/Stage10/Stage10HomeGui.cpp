#include "game/Stage10/Stage10HomeGui.hpp"

#include "game/content.hpp"
#include "game/playScene.hpp"

namespace game::Stage10 {

Stage10HomeGui Stage10HomeGui::make() {
  const float Y = contentSize().Y, H = contentSize().H;
  const std::string dir = "Images/Stage10/";
  const auto& f = frameGui();
  Stage10HomeGui g;
  g.bg = FrameGui::bg(10);
  g.bgroundTime = f.bgroundTime;
  g.txtTimePlay = {"Forte", 20, {1, 1, 1, 1}, 280, 25, ""};
  g.dogLie = {dir + "Doglye.png", 100, 108, 60, Y + 30};
  g.dogSit = {dir + "Dogsit.png", 100, 108, 160, Y + 30};
  g.dogStand = {dir + "Dogstand.png", 100, 108, 260, Y + 30};
  for (int i = 0; i < 3; ++i)
    g.horn[static_cast<size_t>(i)] = {dir + std::to_string(i + 1) + ".png", 90, 90,
                                      60.0f + 100.0f * static_cast<float>(i), H - 55};
  g.go = {f.go.fn, 130, 48.5f, 160, 90};
  g.iconOk = {f.ok.fn, 100, 100, 160, 170};
  g.iconGood = {f.good.fn, 100, 100, 160, 170};
  g.iconPerfect = {f.perfect.fn, 100, 100, 160, 170};
  g.cutBoard = {f.cutBoard.fn, 320, 320, 160, 160};
  g.round = f.round;
  g.btnPause = f.btnPause;
  g.btnReplay = f.btnReplayPlain;
  return g;
}

}  // namespace game::Stage10
