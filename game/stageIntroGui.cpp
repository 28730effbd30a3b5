#include "game/stageIntroGui.hpp"

#include "game/content.hpp"
#include "game/topThree.hpp"

namespace game {

std::string stageFolder(int stage) { return "Images/Stage" + std::to_string(stage) + "/"; }

StageIntroGui StageIntroGui::make(int stage) {
  const float X = contentSize().X, Y = contentSize().Y, H = contentSize().H;
  const std::string dir = stageFolder(stage);
  StageIntroGui g;
  const StageDescriptor& d = stageDescriptor(stage);
  g.stage = stage;
  g.pictures = d.pictures;
  g.bg = {"Images/login/bgRank-005.png", 320, 568, X, Y};
  g.bgStage = {"Images/login/bgRank-001.png", 241, 262, X, Y - 90};
  if (g.pictures == CardPictures::Pair) {
    g.intro1 = {dir + "intro1.png", 173, 173, X, Y - 115};
    g.intro2 = {dir + "intro2.png", 173, 173, X, Y - 115};
  } else if (g.pictures == CardPictures::Dog) {
    g.dogLie = {dir + "Doglye.png", 100, 108, 160, Y - 140};
    // No place of their own: the card puts them where the lying dog is.
    g.dogSit = {dir + "Dogsit.png", 100, 108, 0, 0};
    g.dogStand = {dir + "Dogstand.png", 100, 108, 0, 0};
    g.btn = {dir + "2.png", 40, 40, X, Y - 60};
  } else {
    g.intro = {dir + "intro.png", 173, 173, X, Y - 115};
  }
  g.introText = {dir + "introText.png", 270, 150, X, Y + 110};
  g.introTextVn = {dir + "introTextVn.png", 270, 150, X, Y + 110};
  g.bgFriend = {"Images/login/bgRank-003.png", 265, 123, X, Y + 120};
  g.finger = {"Images/gui/finger.png", 0, 0, d.finger.x, d.finger.fromCentre ? Y + d.finger.y : d.finger.y};
  g.btnHelp = {"Images/gui/help.png", 25, 25, 225, Y - 180, 0.86f, 1.0f};
  g.btnHome = {"Images/gui/home.png", 50, 50, 40, H - 30, 1.0f, 0.86f};
  g.btnPlay = {"Images/gui/resume.png", 50, 50, 280, H - 30, 1.0f, 0.86f};
  g.noStar = {"Images/gui/noStar.png", 30, 30, 90, Y - 15};
  g.star = {"Images/gui/Star.png", 30, 30, 0, 0};
  g.txtTopUserName = {topThree::kFont, topThree::kFontSize, {0, 0, 0, 1}, 80, Y + 110};
  for (int r = 0; r < 3; ++r) g.rank[r] = {topThree::medalFile(r + 1), 30, 30, 0, 0};
  return g;
}

}  // namespace game
