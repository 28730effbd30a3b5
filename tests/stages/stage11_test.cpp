// Stage 11, balance walk: the lean and drift rules, the points, and the scene played to its falls.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage11/lean.hpp"
#include "game/playScene.hpp"

using namespace game::Stage11;

TEST(Stage11Rules, DriftStepsOnTheScheduleAndSpeedsUpToEveryTwoTicks) {
  int lean = 0;
  Drift d;
  std::vector<int> stepTicks;
  for (int tick = 1; tick <= 101; ++tick) {
    if (d.tick(lean).stepped) stepTicks.push_back(tick);
    if (tick == 95) {
      EXPECT_EQ(d.interval, 40);
      EXPECT_EQ(lean, 16);  // 3.2 degrees
    }
  }
  const std::vector<int> expected{9, 18, 26, 34, 41, 48, 55, 61, 67, 72, 77, 81, 85, 89, 92, 95, 97, 99, 101};
  EXPECT_EQ(stepTicks, expected);
  EXPECT_EQ(d.interval, 40);  // never below 40 within ±30
}

TEST(Stage11Rules, ZeroDriftsRightAndALeftLeanDriftsLeft) {
  int lean = 0;
  Drift d;
  for (int i = 0; i < 9; ++i) d.tick(lean);
  EXPECT_EQ(lean, 1);
  lean = 0;
  Drift e;
  lean -= kPressUnits;  // a left press before the first step
  for (int i = 0; i < 9; ++i) e.tick(lean);
  EXPECT_EQ(lean, -3);
}

TEST(Stage11Rules, StepsWithinThe30To60BandsBringTheIntervalDownTo30) {
  int lean = kBandUnits;  // 30 degrees
  Drift d;
  d.interval = 40;
  d.counter = -1 + 23;
  auto s = d.tick(lean);
  ASSERT_TRUE(s.stepped);
  EXPECT_EQ(s.turnedBand, Band::Right30);
  EXPECT_EQ(d.interval, 35);
  d.counter = 0;
  d.tick(lean);
  EXPECT_EQ(d.interval, 30);
  d.counter = 0;
  d.tick(lean);
  EXPECT_EQ(d.interval, 30);  // stays
  // Just below the band nothing extra.
  int under = kBandUnits - 1;
  Drift u;
  u.interval = 40;
  u.counter = 0;
  u.tick(under);
  EXPECT_EQ(u.interval, 40);
}

TEST(Stage11Rules, BandsAndFallsAtTheExactEdges) {
  struct Case {
    double degrees;
    Band band;
    bool fall;
  };
  const Case cases[] = {
      {0, Band::Upright, false},      {29.8, Band::Upright, false},  {30, Band::Right30, false},
      {59.8, Band::Right30, false},   {60, Band::FellRight, true},   {-29.8, Band::Upright, false},
      {-30, Band::Left30, false},     {-59.8, Band::Left30, false},  {-60, Band::FellLeft, true},
      {-61, Band::FellLeft, true},
  };
  for (const auto& c : cases) {
    const int units = static_cast<int>(c.degrees * kUnitsPerDegree + (c.degrees < 0 ? -0.5 : 0.5));
    EXPECT_EQ(bandOf(units), c.band) << c.degrees;
    EXPECT_EQ(isFall(units), c.fall) << c.degrees;
  }
  // 150 drift steps from 0 are exactly 30 degrees.
  int lean = 0;
  for (int i = 0; i < 150; ++i) lean += 1;
  EXPECT_EQ(bandOf(lean), Band::Right30);
}

TEST(Stage11Rules, PointsAndStarsFromThePlayTime) {
  struct Case {
    int64_t t, shown, final;
  };
  const Case cases[] = {{0, 0, 0},       {199, 0, 1},       {189, 0, 0},        {200, 1, 1},
                        {1989, 9, 9},    {1990, 9, 10},     {2000, 10, 10},     {39990, 199, 200},
                        {104000, 520, 520}};
  for (const auto& c : cases) {
    EXPECT_EQ(shownPoints(c.t), c.shown) << c.t;
    EXPECT_EQ(finalPoints(c.t), c.final) << c.t;
  }
  const game::playScene::StarBounds b{200, 280, 360, 440, 520};
  EXPECT_EQ(game::playScene::starsForPoints(199, b), 0);
  EXPECT_EQ(game::playScene::starsForPoints(200, b), 1);
  EXPECT_EQ(game::playScene::starsForPoints(519, b), 4);
  EXPECT_EQ(game::playScene::starsForPoints(520, b), 5);
}
