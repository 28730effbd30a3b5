// Stage 15, like or dislike: round limits, the round clock, ratings and the value.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage15/likeDislike.hpp"

namespace ld = game::Stage15::likeDislike;
using ld::Rating;

TEST(Stage15Rules, RoundClockRunsOutOnItsTick) {
  using game::playScene::clockText;
  EXPECT_EQ(ld::roundLimit(1), 2100);
  EXPECT_EQ(ld::roundLimit(10), 1200);
  EXPECT_EQ(clockText(2100 - ld::kClockStep), "01:98");
  // L = 2100: the 17th tick leaves 9 ("00:1"), the 18th falls below 0; L = 1200: 9th 93 ("00:9"), 10th.
  EXPECT_EQ(clockText(2100 - 17 * ld::kClockStep), "00:1");
  EXPECT_LT(2100 - 18 * ld::kClockStep, 0);
  EXPECT_EQ(clockText(1200 - 9 * ld::kClockStep), "00:9");
  EXPECT_LT(1200 - 10 * ld::kClockStep, 0);
}

TEST(Stage15Rules, RatingBoundsAreExact) {
  struct Case {
    double t;
    int limit;
    Rating r;
  };
  for (auto c : std::vector<Case>{{839.99, 2100, Rating::Perfect},
                                  {840, 2100, Rating::Good},
                                  {1259.9, 2100, Rating::Good},
                                  {1260, 2100, Rating::Ok},
                                  {479, 1200, Rating::Perfect},
                                  {480, 1200, Rating::Good},
                                  {720, 1200, Rating::Ok}})
    EXPECT_EQ(ld::rate(c.t, c.limit), c.r) << c.t << " of " << c.limit;
}

TEST(Stage15Rules, ValueIsTheMeanRoundedDownAndItsStars) {
  struct Case {
    double sum;
    int value, stars;
  };
  for (auto c : std::vector<Case>{{7009, 700, 5}, {7010, 701, 4}, {8209.9, 820, 1}, {8210, 821, 0}, {7909, 790, 2}}) {
    std::vector<double> times(10, c.sum / 10);
    int v = ld::value(times);
    EXPECT_EQ(v, c.value) << c.sum;
    EXPECT_EQ(game::playScene::starsForTime(v, ld::kBounds), c.stars) << c.sum;
  }
}
