// Stage 12, catch the money: its rules, and the scene played to its ends.
#include <gtest/gtest.h>

#include "game/Stage12/catchRules.hpp"
#include "game/playScene.hpp"

using namespace game::Stage12;

TEST(Stage12Rules, LanesRatingsValueAndGaps) {
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(laneOf(laneX(k)), k);
  EXPECT_EQ(laneX(2), 160.0f);

  struct R {
    double t;
    Rating r;
  };
  for (const R c : {R{0, Rating::Perfect}, R{319.9, Rating::Perfect}, R{320, Rating::Good},
                    R{479.9, Rating::Good}, R{480, Rating::Ok}, R{799, Rating::Ok}})
    EXPECT_EQ(rate(c.t), c.r) << c.t;

  EXPECT_EQ(valueOf(4000), 401);
  EXPECT_EQ(valueOf(4009.9), 401);
  EXPECT_EQ(valueOf(4010), 402);
  const game::playScene::StarBounds b{480, 450, 420, 390, 360};
  EXPECT_EQ(game::playScene::starsForTime(401, b), 3);
  EXPECT_EQ(game::playScene::starsForTime(481, b), 0);
  EXPECT_EQ(game::playScene::starsForTime(480, b), 1);
  EXPECT_EQ(game::playScene::starsForTime(360, b), 5);

  EXPECT_EQ(gapTicks(500), 6);
  EXPECT_EQ(gapTicks(999), 10);
  EXPECT_EQ(gapTicks(1000), 11);
}
