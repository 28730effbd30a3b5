// Stage 5, tap the colour: the deal and round limits as tables.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "game/Stage5/colourDeal.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

using namespace game::Stage5;

using Stage5Rules = HeadlessTest;

TEST_F(Stage5Rules, SlotTableOfTheDeal) {
  // random1 1 (blue) in slot random2; random3 2 and random4 3, three different colours.
  struct Case {
    int random0, random2;
    std::array<int, 3> colour;
  };
  const Case cases[] = {
      {1, 1, {1, 3, 2}}, {2, 1, {1, 2, 3}}, {1, 2, {2, 1, 3}},
      {2, 2, {3, 1, 2}}, {1, 3, {2, 3, 1}}, {2, 3, {3, 2, 1}},
  };
  for (const auto& c : cases) {
    auto d = layColours(c.random0, 1, c.random2, 2, 3);
    EXPECT_EQ(d.colour, c.colour) << "random0 " << c.random0 << " random2 " << c.random2;
    std::array<int, 3> owed{};
    owed[c.random2 - 1] = 2;
    EXPECT_EQ(d.owed, owed);
  }
}

TEST_F(Stage5Rules, TwoButtonsOfTheShownColourOweOneTapEach) {
  for (int random2 = 1; random2 <= 3; ++random2)
    for (int random0 = 1; random0 <= 2; ++random0) {
      auto d = layColours(random0, 4, random2, 2, 4);
      int shown = 0, sum = 0;
      for (int s = 0; s < 3; ++s) {
        sum += d.owed[s];
        if (d.colour[s] == 4) {
          ++shown;
          EXPECT_EQ(d.owed[s], 1);
        } else {
          EXPECT_EQ(d.owed[s], 0);
        }
      }
      EXPECT_EQ(shown, 2);
      EXPECT_EQ(sum, 2);
    }
}

TEST_F(Stage5Rules, DrawsComeInOrderAndRedrawTheirClashes) {
  // random1 3, random0 2, random2 1; random3 3 clashes with random1, then 5; random4 5 clashes, then 3.
  pf::random::script({3, 2, 1, 3, 5, 5, 3});
  auto d = dealColours();
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
  pf::random::unscript();
  EXPECT_EQ(d.random1, 3);
  EXPECT_EQ(d.random3, 5);
  EXPECT_EQ(d.random4, 3);
  EXPECT_EQ(d.colour, (std::array<int, 3>{3, 5, 3}));
  EXPECT_EQ(d.owed, (std::array<int, 3>{1, 0, 1}));
}

TEST_F(Stage5Rules, SeededDealsAlwaysTakeTwoTaps) {
  pf::random::seed(55);
  for (int i = 0; i < 500; ++i) {
    auto d = dealColours();
    EXPECT_EQ(d.owed[0] + d.owed[1] + d.owed[2], 2);
    EXPECT_NE(d.random3, d.random1);
    EXPECT_NE(d.random4, d.random3);
    EXPECT_EQ(d.colour[d.random2 - 1], d.random1);
  }
}

TEST_F(Stage5Rules, RoundLimitsFallFromRoundSeven) {
  const int limits[] = {1600, 1600, 1600, 1600, 1600, 1600, 1500, 1400, 1300, 1200};
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(roundLimit(r), limits[r - 1]) << r;
}
