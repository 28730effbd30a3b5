// The shared top-three strip: columns 80 apart, names cut to 8 bytes at a whole character, red for the
// player's own entry, the Point as a digit row centred under the name, five 12 × 12 star slots, and
// always the three medals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/topThree.hpp"
#include "platform/headless.hpp"
#include "support/headless_fixture.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

TopEntry entry(const std::string& name, double point, int star, int isMe) {
  TopEntry e;
  e.UserName = name;
  e.Point = point;
  e.Star = star;
  e.IsMe = isMe;
  return e;
}

// Looks at direct children only and keeps their order. The tests rely on that order: texts[c] is
// column c, and slots[c * 5 + k] is slot k of column c.
std::vector<std::shared_ptr<pf::DisplayObject>> named(const pf::Group& g, const std::string& name) {
  std::vector<std::shared_ptr<pf::DisplayObject>> out;
  for (auto& c : g.children())
    if (c->name == name) out.push_back(c);
  return out;
}

// The globals are reset for each test because expected heights are read from G.Y. The host group
// has no parent, so a strip is measured without a scene around it.
class TopThreeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    resetGlobal();
    host = pf::display::newGroup(nullptr);
  }
  std::shared_ptr<pf::Group> host;
};

}  // namespace

// Two entries with different digit counts and star counts, so a column that borrowed a value from
// its neighbour would show up.
TEST_F(TopThreeTest, WinPopupPlacementOfTwoColumns) {
  TopList l;
  l.StateId = 3;
  l.Lst = {entry("Alexandria", 1234, 2, 0), entry("P", 45, 5, 1)};
  auto strip = topThree::draw(host.get(), l, topThree::winPopup());
  ASSERT_EQ(strip->parent(), host.get());
  // Heights in this placement are offsets from G.Y, so the expectations follow it instead of
  // fixing a number.
  const float Y = G.Y;

  auto texts = named(*strip, "topName");
  ASSERT_EQ(texts.size(), 2u);
  auto* a = static_cast<pf::Text*>(texts[0].get());
  auto* p = static_cast<pf::Text*>(texts[1].get());
  // "Alexandria" has 10 bytes, of which the first 8 remain.
  EXPECT_EQ(a->text(), "Alexandr");
  EXPECT_EQ(p->text(), "P");
  EXPECT_FLOAT_EQ(a->x, 80);
  EXPECT_FLOAT_EQ(a->y, Y + 88);
  EXPECT_FLOAT_EQ(p->x, 160);
  EXPECT_EQ(a->font, "Forte");
  EXPECT_FLOAT_EQ(a->fontSize, 15);
  EXPECT_FLOAT_EQ(a->color.r, 0);
  EXPECT_FLOAT_EQ(p->color.r, 1);
  EXPECT_FLOAT_EQ(p->color.g, 0);
  EXPECT_FLOAT_EQ(p->color.b, 0);

  // The digit rows are centred at 81.5 + 80c, whatever their length.
  auto rows = named(*strip, "topPoint");
  ASSERT_EQ(rows.size(), 2u);
  for (size_t c = 0; c < rows.size(); ++c) {
    // The centre is taken from the bounds because a row's own x does not tell where its digits
    // stand: they are laid out from the right end, so the middle moves with the digit count.
    auto b = rows[c]->contentBounds();
    ASSERT_TRUE(b);
    EXPECT_NEAR((b->xMin + b->xMax) / 2, 81.5f + 80.0f * c, 0.01) << c;
    EXPECT_FLOAT_EQ(rows[c]->y, Y + 115);
  }
  EXPECT_EQ(static_cast<pf::Group*>(rows[0].get())->numChildren(), 4u);

  // Five slots per column at 55 + 80c + 14k, the first Star of them filled.
  auto slots = named(*strip, "topNoStar");
  auto stars = named(*strip, "topStar");
  // Two columns of five slots make 10, whatever the score. The filled stars are extra images, 2 +
  // 5 = 7.
  ASSERT_EQ(slots.size(), 10u);
  EXPECT_EQ(stars.size(), 7u);
  EXPECT_FLOAT_EQ(slots[0]->x, 55);
  // The fifth slot is four steps of 14 along, 55 + 56 = 111. The next slot in child order starts
  // the second column at 55 + 80 = 135.
  EXPECT_FLOAT_EQ(slots[4]->x, 111);
  EXPECT_FLOAT_EQ(slots[5]->x, 135);
  EXPECT_FLOAT_EQ(slots[0]->y, Y + 135);
  EXPECT_FLOAT_EQ(slots[0]->width, 12);
  EXPECT_EQ(static_cast<pf::Image*>(slots[0].get())->file, "Images/gui/noStar.png");
  EXPECT_EQ(static_cast<pf::Image*>(stars[0].get())->file, "Images/gui/Star.png");
  EXPECT_FLOAT_EQ(stars[1]->x, 69);   // second star of the first column
  EXPECT_FLOAT_EQ(stars[2]->x, 135);  // first star of the second column

  auto medals = named(*strip, "topMedal");
  // There are three medals although only two entries are listed, so the third column has a medal
  // and nothing under it.
  ASSERT_EQ(medals.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    auto* m = static_cast<pf::Image*>(medals[static_cast<size_t>(r)].get());
    EXPECT_EQ(m->file, "Images/gui/rank" + std::to_string(r + 1) + ".png");
    EXPECT_FLOAT_EQ(m->x, 80.0f + 80.0f * r);
    EXPECT_FLOAT_EQ(m->y, Y + 65);
    EXPECT_FLOAT_EQ(m->width, 30);
  }
}

// With no entries there are no names, points or slots, so child 0 is already a medal. Its height
// shows the card placement, at 87 below G.Y where the win popup uses 65.
TEST_F(TopThreeTest, EmptyListDrawsOnlyTheMedals) {
  TopList l;
  auto strip = topThree::draw(host.get(), l, topThree::stageCard());
  EXPECT_EQ(strip->numChildren(), 3u);
  EXPECT_EQ(named(*strip, "topMedal").size(), 3u);
  EXPECT_FLOAT_EQ(strip->child(0)->y, G.Y + 87);
}

TEST_F(TopThreeTest, PlacementsOfTheCardAndTheBrowserPage) {
  TopList l;
  l.Lst = {entry("A", 7, 0, 0), entry("B", 10, 1, 0), entry("C", 100, 3, 0)};
  // Expected numbers for the first column. Later columns add 80 to each x and keep the same
  // heights.
  struct Want {
    topThree::Placement at;
    float nameX, nameY, pointCentre, pointY, starX, starY, medalY;
  };
  const float Y = G.Y;
  // The stage card follows G.Y, while the rank page stands at fixed heights, so a change of G.Y
  // must move only the first.
  const Want wants[] = {
      {topThree::stageCard(), 80, Y + 110, 81.5f, Y + 135, 51, Y + 155, Y + 87},
      {topThree::rankPage(), 52, 335, 53.5f, 360, 23, 382, 312},
  };
  for (const Want& w : wants) {
    auto strip = topThree::draw(host.get(), l, w.at);
    auto texts = named(*strip, "topName");
    auto rows = named(*strip, "topPoint");
    auto slots = named(*strip, "topNoStar");
    auto medals = named(*strip, "topMedal");
    ASSERT_EQ(texts.size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
      const float d = 80.0f * c;
      EXPECT_FLOAT_EQ(texts[c]->x, w.nameX + d);
      EXPECT_FLOAT_EQ(texts[c]->y, w.nameY);
      auto b = rows[c]->contentBounds();
      ASSERT_TRUE(b);
      EXPECT_NEAR((b->xMin + b->xMax) / 2, w.pointCentre + d, 0.01);
      EXPECT_FLOAT_EQ(rows[c]->y, w.pointY);
      EXPECT_FLOAT_EQ(slots[c * 5]->x, w.starX + d);
      // The fifth slot stands 4 * 14 = 56 right of the first.
      EXPECT_FLOAT_EQ(slots[c * 5 + 4]->x, w.starX + d + 56);
      EXPECT_FLOAT_EQ(slots[c * 5]->y, w.starY);
      EXPECT_FLOAT_EQ(medals[c]->x, w.nameX + d);
      EXPECT_FLOAT_EQ(medals[c]->y, w.medalY);
    }
    // Stars of 0, 1 and 3 add up to 4 filled images, and the entry with none still has its five
    // slots.
    EXPECT_EQ(named(*strip, "topStar").size(), 4u);
  }
}

TEST_F(TopThreeTest, NamesAreCutToEightBytesAtAWholeCharacter) {
  struct Case {
    std::string name, shown;
  };
  // The limit counts bytes, not letters. Five 2-byte letters take 10 bytes and four of them fit
  // exactly. In "abcdef" plus a 3-byte letter, that letter would end on byte 9, so it goes and
  // only 6 bytes remain.
  const Case cases[] = {
      {"abcdefghijkl", "abcdefgh"},
      {"abcdefgh", "abcdefgh"},
      {"", ""},
      {"Nguy\xE1\xBB\x85n V\xC4\x83n", "Nguy\xE1\xBB\x85n"},  // "Nguyễn Văn": the 3-byte letter ends at byte 7
      {"abcdef\xE1\xBB\x85z", "abcdef"},                       // a 3-byte letter across the cut is dropped whole
      {"\xC4\x83\xC4\x83\xC4\x83\xC4\x83\xC4\x83", "\xC4\x83\xC4\x83\xC4\x83\xC4\x83"},
  };
  for (const Case& c : cases) {
    TopList l;
    l.Lst = {entry(c.name, 1, 1, 0)};
    auto strip = topThree::draw(host.get(), l, topThree::winPopup());
    auto texts = named(*strip, "topName");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(static_cast<pf::Text*>(texts[0].get())->text(), c.shown) << c.name;
  }
}

// The list is not cut to three: the fourth name stands at 80 + 3 * 80 = 320, while the medals stay
// at three.
TEST_F(TopThreeTest, EveryEntryGetsAColumnAndStarsAreClamped) {
  TopList l;
  l.Lst = {entry("A", 4, 5, 0), entry("B", 3, 0, 0), entry("C", 2, 2, 1), entry("D", 1, 9, 2)};
  auto strip = topThree::draw(host.get(), l, topThree::stageCard());
  auto texts = named(*strip, "topName");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_FLOAT_EQ(texts[3]->x, 320);  // a fourth entry stands past the panel
  EXPECT_FLOAT_EQ(static_cast<pf::Text*>(texts[3].get())->color.r, 0);  // IsMe 2 is not the player
  // The Star of 9 counts as 5, the number of slots, so the total is 5 + 0 + 2 + 5 = 12.
  EXPECT_EQ(named(*strip, "topStar").size(), 12u);
  EXPECT_EQ(named(*strip, "topMedal").size(), 3u);
}
