#pragma once
// Layout of the stage card, one table for all eighteen stages: the same entries everywhere, the stage's
// picture folder, the anchor of its finger and, in stages 5, 10 and 15, the pictures inside the frame.
#include <array>
#include <string>

#include "game/popup/guiEntries.hpp"

namespace game {

struct StageIntroGui {
  using ImageEntry = popup::ImageEntry;
  using ButtonEntry = popup::ButtonEntry;
  using TextEntry = popup::TextEntry;

  int stage = 1;
  ImageEntry bg;           // the background
  ImageEntry bgStage;      // the frame
  ImageEntry intro;        // the stage picture; no file in stages 5, 10 and 15
  ImageEntry intro1, intro2;                 // stages 5 and 15, in place of intro
  ImageEntry dogLie, dogSit, dogStand, btn;  // stage 10, in place of intro
  ImageEntry introText;    // English help picture
  ImageEntry introTextVn;  // Vietnamese help picture
  ImageEntry bgFriend;     // the friends panel
  ImageEntry finger;       // the demonstration's sheet; x, y: the stage's anchor
  ButtonEntry btnHelp, btnHome, btnPlay;
  ImageEntry noStar;       // first of the five best-result slots
  ImageEntry star;         // filled star, no place of its own
  TextEntry txtTopUserName;
  std::array<ImageEntry, 3> rank;  // the medals' files, 30 × 30

  // Stages 5 and 15 show a pair of pictures, stage 10 the dog and the horn; the rest one picture.
  static bool hasPicturePair(int stage) { return stage == 5 || stage == 15; }
  static bool hasDog(int stage) { return stage == 10; }

  // From G's content metrics; stage 1 to 18.
  static StageIntroGui make(int stage);
};

// "Images/StageN/" of a stage.
std::string stageFolder(int stage);

}  // namespace game
