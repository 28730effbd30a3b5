#include "game/popup/popupWinGui.hpp"

#include "game/content.hpp"

namespace game {

popupWinGui popupWinGui::make() {
  popupWinGui g;
  g.bg = {"Images/login/bgStage.png", 320, 568, contentSize().X, contentSize().Y};
  g.yourScore = {"Images/gui/yourscores.png", 111.5f, 26, contentSize().X, 60};
  g.noStar = {"Images/gui/noStar.png", 40, 40, 45, 130};
  g.star = {"Images/gui/Star.png", 40, 40, 45, 130};
  g.pts = {"Images/gui/pts.png", 45, 22, 190, 90};
  g.ms = {"Images/gui/ms.png", 45, 22, 190, 90};
  g.txtLevel = {"Forte", 20, {1, 1, 0, 1}, 45, 150};
  g.bgFriend = {"Images/login/bgRank-003.png", 265, 123, contentSize().X, contentSize().Y + 100};
  g.txtTopUserName = {"Forte", 15, {0, 0, 0, 1}, 80, contentSize().Y + 88};
  for (int i = 0; i < 3; ++i)
    g.rank[static_cast<size_t>(i)] = {"Images/gui/rank" + std::to_string(i + 1) + ".png", 30, 30, 0, 0};
  g.btnHome = {"Images/gui/home.png", 60, 60, 50, contentSize().H - 45, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 60, 60, 260, contentSize().H - 45, 1.0f, 0.86f};
  g.btnShareFace = {"Images/gui/facebook.png", 60, 60, contentSize().X, contentSize().H - 45, std::nullopt, std::nullopt};
  return g;
}

}  // namespace game
