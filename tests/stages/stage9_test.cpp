// Stage 9, spot the dogs: round limits and phases, the rating of a reaction time, the value of ten.
#include <gtest/gtest.h>

#include "game/Stage9/rules.hpp"
#include "game/playScene.hpp"

namespace rules = game::Stage9::rules;

TEST(Stage9Rules, DogsComeOutOnTickFiveAndTheRoundIsLostAsTheLimitShrinks) {
  struct Case {
    int round, limit, lossTick;
  } cases[] = {{1, 2100, 22}, {3, 2000, 22}, {4, 1950, 21}, {5, 1900, 21}, {6, 1850, 20},
               {8, 1750, 20}, {9, 1700, 19}, {10, 1650, 19}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::roundLimit(c.round), c.limit);
    EXPECT_EQ(rules::firstTickOf(c.round, rules::Phase::Dogs), 5) << c.round;
    EXPECT_EQ(rules::clockAfterTick(c.round, 5), c.limit - 15);
    EXPECT_EQ(rules::firstTickOf(c.round, rules::Phase::Lost), c.lossTick) << c.round;
  }
}

TEST(Stage9Rules, RatingAgainstTheRoundsLimit) {
  using R = rules::Rating;
  struct Case {
    double t;
    int limit;
    R r;
  } cases[] = {{839.9, 2100, R::Perfect}, {840, 2100, R::Good}, {1259.9, 2100, R::Good}, {1260, 2100, R::Ok},
               {659.9, 1650, R::Perfect}, {660, 1650, R::Good}, {989.9, 1650, R::Good},  {990, 1650, R::Ok}};
  for (const auto& c : cases) EXPECT_EQ(rules::rate(c.t, c.limit), c.r) << c.t << " of " << c.limit;
}

TEST(Stage9Rules, ValueAndStars) {
  EXPECT_EQ(rules::value(4500), 451);
  EXPECT_EQ(rules::value(4500.1), 451);
  EXPECT_EQ(rules::value(4509.99), 451);
  EXPECT_EQ(rules::value(4510), 452);
  const game::playScene::StarBounds b{540, 510, 480, 450, 420};
  struct Case {
    int value, stars;
  } cases[] = {{420, 5}, {421, 4}, {450, 4}, {451, 3}, {540, 1}, {541, 0}};
  for (const auto& c : cases) EXPECT_EQ(game::playScene::starsForTime(c.value, b), c.stars) << c.value;
}
