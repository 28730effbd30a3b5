// Stage 2's rules: the paper rate by the clock, the columns, the catch and loss geometry.
#include <gtest/gtest.h>

#include "game/Stage2/rules.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

namespace r = game::Stage2::rules;

TEST(Stage2Rules, RateStepsAndSpawnFrames) {
  struct Case {
    int count, hundredths, frames;
  } cases[] = {{20069, 130, 39}, {17031, 130, 39}, {17000, 78, 24}, {14031, 78, 24}, {14000, 52, 16},
               {10031, 52, 16},  {10000, 39, 12},  {12, 39, 12}};
  for (auto c : cases) {
    EXPECT_EQ(r::rateHundredths(c.count), c.hundredths) << c.count;
    EXPECT_EQ(r::spawnFrames(r::rateHundredths(c.count)), c.frames) << c.count;
  }
  // The first ticks whose counts reach each step: 100, 197 and 326.
  auto tickOf = [](int bound) {
    int k = 1;
    while (r::kStartCount - r::kStep * k > bound) ++k;
    return k;
  };
  EXPECT_EQ(tickOf(17000), 100);
  EXPECT_EQ(tickOf(14000), 197);
  EXPECT_EQ(tickOf(10000), 326);
}

TEST(Stage2Rules, CatchAndLossGeometry) {
  const float ty = 378;  // toilet centre at H − 190 on a 568-high content
  struct Case {
    float px, py, tx;
    bool caught, lost;
  } cases[] = {
      {128, ty - 57, 128, false, false},  // above the window
      {128, ty - 56, 128, true, false},   // the window's top edge
      {128, ty - 1, 128, true, false},
      {192, ty - 10, 128, false, false},  // another column
      {192, ty, 128, false, true},        // reached the toilet's height: lost in any column
      {128, ty + 3, 128, false, true},
  };
  for (auto c : cases) {
    bool lost = r::lost(c.py, ty);
    EXPECT_EQ(lost, c.lost) << c.px << "," << c.py;
    EXPECT_EQ(!lost && r::caught(c.px, c.py, c.tx, ty), c.caught) << c.px << "," << c.py;
  }
  EXPECT_TRUE(r::falls(0, 320));
  EXPECT_FALSE(r::falls(64, 320));
  EXPECT_FALSE(r::falls(256, 320));
  EXPECT_TRUE(r::falls(320, 320));
}

class Stage2RulesRandom : public HeadlessTest {};

TEST_F(Stage2RulesRandom, ColumnsNeverRepeatTheLastOne) {
  pf::random::script({3, 3, 3, 1});
  EXPECT_EQ(r::drawColumn(0), 3);  // the first paper may take any column
  EXPECT_EQ(r::drawColumn(3), 1);  // a repeat is drawn again
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
}
