// Stage 10, dogs and horns: postures and honks, the deal, round limits, ratings and the mean.
#include <gtest/gtest.h>

#include <deque>

#include "game/Stage10/rules.hpp"
#include "game/playScene.hpp"

namespace rules = game::Stage10::rules;

TEST(Stage10Rules, HonksDueAndPictures) {
  using P = rules::Picture;
  EXPECT_EQ(rules::honksDue(1), 2);
  EXPECT_EQ(rules::honksDue(2), 1);
  EXPECT_EQ(rules::honksDue(3), 0);
  EXPECT_EQ(rules::pictureFor(2), P::Lying);
  EXPECT_EQ(rules::pictureFor(1), P::Sitting);
  EXPECT_EQ(rules::pictureFor(0), P::Standing);
  EXPECT_EQ(rules::pictureFor(-1), P::Standing);
}

TEST(Stage10Rules, DealDrawsDogTwoAgainWhileItEqualsDogOne) {
  std::deque<int> script{2, 2, 2, 3, 3};
  int draws = 0;
  auto next = [&](int lo, int hi) {
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    ++draws;
    int v = script.front();
    script.pop_front();
    return v;
  };
  auto p = rules::deal(next);
  EXPECT_EQ(p, (std::array<int, 3>{2, 3, 3}));  // dog 3 may stand, and may equal dog 2
  EXPECT_EQ(draws, 5);
}

TEST(Stage10Rules, LimitsOutTicksRatingsAndMean) {
  const int limits[] = {2100, 2100, 2100, 2100, 2100, 2100, 2000, 1900, 1800, 1700};
  for (int k = 1; k <= rules::kRounds; ++k) EXPECT_EQ(rules::roundLimit(k), limits[k - 1]) << k;
  EXPECT_EQ(rules::outTick(2100), 68);

  using K = game::Ratings::Kind;
  struct Case {
    int ticks;
    K kind;
  } cases[] = {{19, K::Perfect}, {20, K::Good}, {29, K::Good}, {30, K::Ok}, {38, K::Ok}, {39, K::None}};
  for (const auto& c : cases) EXPECT_EQ(game::Ratings::rate(31 * c.ticks, 600, 900, 1200), c.kind) << c.ticks;

  EXPECT_EQ(rules::mean(9920, 10), 992);
  EXPECT_EQ(rules::mean(0, 0), 0);
  EXPECT_EQ(rules::mean(3, 2), 2);  // a half rounds up
  const game::playScene::StarBounds b{1150, 1100, 1050, 1000, 950};
  struct Stars {
    int mean, stars;
  } stars[] = {{992, 4}, {950, 5}, {951, 4}, {1000, 4}, {1001, 3}, {1150, 1}, {1151, 0}};
  for (const auto& s : stars) EXPECT_EQ(game::playScene::starsForTime(s.mean, b), s.stars) << s.mean;
}
