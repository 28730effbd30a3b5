// Stage 3's rules: slots, the brush track and the band a new stain keeps out of.
#include <gtest/gtest.h>

#include <set>

#include "game/Stage3/rules.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

namespace r = game::Stage3::rules;

TEST(Stage3Rules, BandsByPlace) {
  // The band of each place: the slots a new stain never takes.
  const std::set<int> bands[] = {
      {1, 2, 3, 9, 10, 11},          {1, 2, 3, 4, 9, 10, 11, 12},    {2, 3, 4, 5, 10, 11, 12, 13},
      {3, 4, 5, 6, 11, 12, 13, 14},  {4, 5, 6, 7, 12, 13, 14, 15},   {5, 6, 7, 8, 13, 14, 15, 16},
      {6, 7, 8, 14, 15, 16},
  };
  for (int p = 1; p <= r::kPlaces; ++p) {
    std::set<int> band;
    int covered = 0;
    for (int k = 1; k <= r::kSlots; ++k) {
      if (r::inBand(p, k)) band.insert(k);
      if (r::covers(p, k)) {
        ++covered;
        EXPECT_TRUE(r::inBand(p, k)) << "a covered slot lies in the band";
      }
    }
    EXPECT_EQ(band, bands[p - 1]) << "place " << p;
    EXPECT_EQ(covered, 4);
    EXPECT_EQ(r::placeOf(r::placeX(p)), p);
  }
}

TEST(Stage3Rules, SlotsAndTrack) {
  EXPECT_EQ(r::slotX(1), 50);
  EXPECT_EQ(r::slotX(8), 274);
  EXPECT_EQ(r::slotX(9), 50);
  EXPECT_EQ(r::slotY(3, 284), 291);
  EXPECT_EQ(r::slotY(11, 284), 341);
  EXPECT_FALSE(r::onTrack(88));
  EXPECT_TRUE(r::onTrack(120));
  EXPECT_TRUE(r::onTrack(312));
  EXPECT_FALSE(r::onTrack(344));
}

class Stage3RulesRandom : public HeadlessTest {};

TEST_F(Stage3RulesRandom, TheStainIsDrawnAgainInsideTheBand) {
  pf::random::script({1, 3, 9, 11, 8});
  EXPECT_EQ(r::drawSlot(1), 8);  // slot 8 is open to a brush at place 1
  pf::random::script({16, 6, 14, 2});
  EXPECT_EQ(r::drawSlot(7), 2);
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
}
