#pragma once
// Layout of the stage card, one table for all eighteen stages: the same entries everywhere, the stage's
// picture folder, the anchor of its finger and, in stages 5, 10 and 15, the pictures inside the frame.
#include <array>
#include <string>

#include "game/layout.hpp"
#include "game/stages.hpp"

namespace game {

struct StageIntroGui {
  int stage = 1;
  CardPictures pictures = CardPictures::One;    // the stage table's: which of the entries below are used
  layout::Image bg;                             // the background
  layout::Image bgStage;                        // the frame
  layout::Image intro;                          // the stage picture; no file in stages 5, 10 and 15
  layout::Image intro1, intro2;                 // stages 5 and 15, in place of intro
  layout::Image dogLie, dogSit, dogStand, btn;  // stage 10, in place of intro
  layout::Image introText;                      // English help picture
  layout::Image introTextVn;                    // Vietnamese help picture
  layout::Image bgFriend;                       // the friends panel
  layout::Image finger;                         // the demonstration's sheet; x, y: the stage's anchor
  layout::Button btnHelp, btnHome, btnPlay;
  layout::Image noStar;                         // first of the five best-result slots
  layout::Image star;                           // filled star, no place of its own
  layout::Text txtTopUserName;
  std::array<layout::Image, 3> rank;            // the medals' files, 30 × 30

  // From the content metrics and the stage table; stage 1 to 18.
  static StageIntroGui make(int stage);
};

// "Images/StageN/" of a stage.
std::string stageFolder(int stage);

}  // namespace game
