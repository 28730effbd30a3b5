#include "game/topThree.hpp"

#include <algorithm>

#include "game/content.hpp"
#include "game/textProcess.hpp"

namespace game::topThree {

Placement winPopup() {
  const float Y = contentSize().Y;
  Placement p;
  p.nameX = 80;
  p.nameY = Y + 88;
  p.pointDx = -230;
  p.pointY = Y + 115;
  p.starX = 55;
  p.starY = Y + 135;
  p.medalX = 80;
  p.medalY = Y + 65;
  return p;
}

Placement stageCard() {
  const float Y = contentSize().Y;
  Placement p;
  p.nameX = 80;
  p.nameY = Y + 110;
  p.pointDx = -230;
  p.pointY = Y + 135;
  p.starX = 51;
  p.starY = Y + 155;
  p.medalX = 80;
  p.medalY = Y + 87;
  return p;
}

Placement rankPage() {
  Placement p;
  p.nameX = 52;
  p.nameY = 335;
  p.pointDx = -258;
  p.pointY = 360;
  p.starX = 23;
  p.starY = 382;
  p.medalX = 52;
  p.medalY = 312;
  return p;
}

// Each x is 132 and each y 130 less than in rankPage, so the strip keeps its shape.
Placement olderRankPage() {
  Placement p;
  p.nameX = -80;
  p.nameY = 205;
  p.pointDx = -390;
  p.pointY = 230;
  p.starX = -109;
  p.starY = 252;
  p.medalX = -80;
  p.medalY = 182;
  p.wholeNames = true;
  p.medalPerEntry = true;
  return p;
}

std::string medalFile(int rank) { return "Images/gui/rank" + std::to_string(rank) + ".png"; }

std::shared_ptr<pf::Group> draw(pf::Group* parent, const TopList& list, const Placement& at) {
  auto strip = pf::display::newGroup(parent);
  strip->name = "topThree";
  float dx = 0;
  for (const TopEntry& e : list.Lst) {
    auto name = pf::display::newText(strip.get(), at.wholeNames ? e.UserName : textProcess::cutBytes(e.UserName, kNameBytes),
                                     at.nameX + dx, at.nameY, kFont, kFontSize);
    name->name = "topName";
    if (e.IsMe == 1) name->setFillColor(1, 0, 0);
    else name->setFillColor(0, 0, 0);

    auto row = textProcess::exchange(e.Point);
    strip->insert(row);
    row->name = "topPoint";
    // Half the width cancels the leftward growth of longer numbers. With a content width of 320
    // and pointDx -230, one digit (15 wide) is centred at 304 - 222.5 = 81.5; two digits (31 wide)
    // lie at 89.5 and 73.5, again around 81.5.
    row->x = at.pointDx + dx + row->sizeWidth() / 2;
    row->y = at.pointY;

    // A star count outside 0 to 5 draws none or all five.
    const int filled = std::clamp(e.Star, 0, 5);
    for (int k = 0; k < 5; ++k) {
      auto slot = pf::display::newImage(strip.get(), kNoStar, kStarSize, kStarSize);
      slot->name = "topNoStar";
      slot->x = at.starX + dx + kStarStep * static_cast<float>(k);
      slot->y = at.starY;
    }
    for (int k = 0; k < filled; ++k) {
      auto star = pf::display::newImage(strip.get(), kStar, kStarSize, kStarSize);
      star->name = "topStar";
      star->x = at.starX + dx + kStarStep * static_cast<float>(k);
      star->y = at.starY;
    }
    dx += at.columnStep;
  }
  // With medalPerEntry two entries get two medals and five get three; without it even an empty
  // list shows three.
  const int medals = at.medalPerEntry ? std::min<int>(3, static_cast<int>(list.Lst.size())) : 3;
  for (int r = 1; r <= medals; ++r) {
    auto medal = pf::display::newImage(strip.get(), medalFile(r), kMedalSize, kMedalSize);
    medal->name = "topMedal";
    medal->x = at.medalX + at.columnStep * static_cast<float>(r - 1);
    medal->y = at.medalY;
  }
  return strip;
}

}  // namespace game::topThree
