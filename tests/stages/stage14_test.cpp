// Stage 14, balance scale: its drift schedule, moves, points and pictures.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage14/balance.hpp"

namespace balance = game::Stage14::balance;
using balance::Look;

TEST(Stage14Rules, DriftStepsComeFasterDownToEveryFifthTick) {
  balance::Schedule s;
  std::vector<int> driftTicks;
  for (int tick = 1; tick <= 400; ++tick) {
    auto t = s.tick();
    if (tick <= 20) {
      EXPECT_EQ(t, balance::Schedule::Tick::LeadIn) << tick;
    }
    if (t == balance::Schedule::Tick::Drift) driftTicks.push_back(tick);
  }
  ASSERT_GE(driftTicks.size(), 20u);
  EXPECT_EQ(driftTicks[0], 21);
  for (size_t i = 1; i < 20; ++i) {
    int expected = i <= 16 ? 21 - static_cast<int>(i) : 5;  // 20, 19, ... 5, then 5
    EXPECT_EQ(driftTicks[i] - driftTicks[i - 1], expected) << "step " << i;
  }
  EXPECT_EQ(s.interval, balance::kMinInterval);
}

TEST(Stage14Rules, MovesAndEnd) {
  // Level: the coin decides; tilted: drift pushes further away from level whatever the coin.
  EXPECT_EQ(balance::drift(0, 1), 3);
  EXPECT_EQ(balance::drift(0, 2), -3);
  EXPECT_EQ(balance::drift(1, 2), 4);
  EXPECT_EQ(balance::drift(-1, 1), -4);
  // A press on the level scale makes the pressed side the lower one.
  EXPECT_EQ(balance::press(0, 1), 1);
  EXPECT_EQ(balance::press(0, 2), -1);
  EXPECT_EQ(balance::press(5, 2), 4);
  // Unopposed: 53 steps leave the lower side 79.5 down, the 54th ends the game.
  int d = 0;
  for (int i = 0; i < 53; ++i) d = balance::drift(d, 2);
  EXPECT_EQ(d, -159);
  EXPECT_FALSE(balance::ended(d));
  EXPECT_TRUE(balance::ended(balance::drift(d, 1)));
  EXPECT_TRUE(balance::ended(160));
  EXPECT_FALSE(balance::ended(159));
}

TEST(Stage14Rules, PointsStarsAndLooks) {
  struct Case {
    int frames, points, stars;
  };
  for (auto c : std::vector<Case>{{1, 1, 0}, {467, 159, 0}, {468, 160, 1}, {702, 239, 4}, {703, 240, 5}}) {
    int p = balance::points(balance::kPerFrame * c.frames);
    EXPECT_EQ(p, c.points) << c.frames;
    EXPECT_EQ(game::playScene::starsForPoints(p, balance::kBounds), c.stars) << c.frames;
  }
  struct LookCase {
    int d;
    Look look;
  };
  for (auto c : std::vector<LookCase>{{0, Look::Level}, {10, Look::Level}, {-10, Look::Level}, {11, Look::LeftLow},
                                      {-11, Look::RightLow}, {160, Look::LeftLow}})
    EXPECT_EQ(balance::look(c.d), c.look) << c.d;
}
