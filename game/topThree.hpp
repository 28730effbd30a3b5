#pragma once
// The top-three strip: one stage's TopList drawn as columns 80 units apart, each with the name (first
// 8 bytes, cut at a whole UTF-8 character; red for the player's own entry), the Point as a digit row
// and five star slots, and always the three medals above the first three columns.
#include <memory>
#include <string>

#include "game/global1.hpp"
#include "platform/display.hpp"

namespace game::topThree {

// Where one screen puts the strip, in its parent's coordinates: the values for the first column;
// column c adds columnStep × c to every x.
struct Placement {
  float nameX = 80, nameY = 0;  // centre of the name
  float pointDx = -230;         // the digit row's group is moved to x = pointDx + step × c + width ÷ 2
  float pointY = 0;
  float starX = 55, starY = 0;  // centre of the first of the five star slots
  float medalX = 80, medalY = 0;
  float columnStep = 80;
  bool wholeNames = false;     // the older leaderboard browser: names uncut
  bool medalPerEntry = false;  // the older leaderboard browser: a medal with each entry, not always three
};

// The win popup's strip (name at (80, Y + 88)), the stage card's (80, Y + 110) and the leaderboard
// browser page's (52, 335), from the content size.
Placement winPopup();
Placement stageCard();
Placement rankPage();
Placement olderRankPage();

inline constexpr int kNameBytes = 8;
inline constexpr float kStarSize = 12;
inline constexpr float kStarStep = 14;
inline constexpr float kMedalSize = 30;
inline constexpr const char* kFont = "Forte";
inline constexpr float kFontSize = 15;
inline constexpr const char* kNoStar = "Images/gui/noStar.png";
inline constexpr const char* kStar = "Images/gui/Star.png";
std::string medalFile(int rank);  // "Images/gui/rank1.png" .. "rank3.png"

// Draws the strip into a new group inserted into parent (at 0, 0) and returns that group. Every entry
// of the list gets a column, in list order. Objects are named "topName", "topPoint", "topNoStar",
// "topStar" and "topMedal".
std::shared_ptr<pf::Group> draw(pf::Group* parent, const TopList& list, const Placement& at);

}  // namespace game::topThree
