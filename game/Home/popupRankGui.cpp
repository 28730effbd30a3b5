#include "game/Home/popupRankGui.hpp"

#include "game/content.hpp"

namespace game::Home {

popupRankGui popupRankGui::make() {
  popupRankGui g;
  g.bg = {"Images/login/bgRank-005.png", 320, 568, contentSize().X, contentSize().Y};
  g.miralune = {"Images/login/Untitled-1-02.png", 240, 240, contentSize().X, contentSize().Y - 90};
  g.btnHome = {"Images/gui/home.png", 50, 50, 40, contentSize().H - 30, 1.f, 0.86f};
  g.btnPlay = {"Images/gui/resume.png", 50, 50, 280, contentSize().H - 30, 1.f, 0.86f};
  g.bgStage = {"Images/login/bgRank-001.png", 241, 262, 0, 0};
  g.bgFriend = {"Images/login/bgRank-003.png", 265, 123, 0, 215};
  g.noStar = {"Images/gui/noStar.png", 30, 30, -70, 75};
  g.star = {"Images/gui/Star.png", 30, 30, -70, 75};
  g.txtTopUserName = {"Forte", 15, {0, 0, 0, 1}, -80, 205, ""};
  for (int k = 0; k < 3; ++k) g.rank[static_cast<size_t>(k)] = {"Images/gui/rank" + std::to_string(k + 1) + ".png", 30, 30, 0, 0};
  g.scrvRank = {30, contentSize().Y - 220, 283, 410, 0.9f, "Images/home/imgMask(283x410).png"};
  // On the companion page, the one after the stages' pages of 320.
  g.viewDovrin = {"Images/gui/bgFacebook-Dovrin.png", 263, 402.5f, static_cast<float>(kStageCount) * 320, 80};
  return g;
}

}  // namespace game::Home
