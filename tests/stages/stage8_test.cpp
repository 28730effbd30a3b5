// Stage 8, dish tower: the tap rule, the dishes, the count-up clock and the result in whole seconds.
#include <gtest/gtest.h>

#include "game/Stage8/rules.hpp"
#include "game/playScene.hpp"

namespace rules = game::Stage8::rules;
using Kind = rules::Tap::Kind;

TEST(Stage8Rules, DishesShrinkByATenthAndStackTwentyApart) {
  const float w[] = {108, 96, 84, 72, 60}, h[] = {81, 72, 63, 54, 45};
  for (int i = 1; i <= rules::kDishes; ++i) {
    EXPECT_FLOAT_EQ(rules::dishWidth(i), w[i - 1]) << i;
    EXPECT_FLOAT_EQ(rules::dishHeight(i), h[i - 1]) << i;
    EXPECT_FLOAT_EQ(rules::startY(i, 284), 344.0f - 20.0f * static_cast<float>(i - 1)) << i;
  }
}

TEST(Stage8Rules, TapTable) {
  struct Case {
    std::optional<int> marked, top;
    Kind kind;
    float alpha;
  } cases[] = {
      {3, 4, Kind::Keep, 0.7f},          // a narrower dish on top: nothing moves
      {3, 2, Kind::MoveOnto, 0.5f},      // onto a wider dish
      {3, std::nullopt, Kind::MoveToFoot, 0.7f},
      {5, 1, Kind::MoveOnto, 0.5f},
      {std::nullopt, 2, Kind::Mark, 0.7f},
      {std::nullopt, std::nullopt, Kind::UnmarkAll, 1.0f},
  };
  for (const auto& c : cases) {
    auto t = rules::judgeTap(c.marked, c.top);
    EXPECT_EQ(t.kind, c.kind) << c.marked.value_or(0) << "/" << c.top.value_or(0);
    EXPECT_FLOAT_EQ(t.startAlpha, c.alpha);
  }
}

TEST(Stage8Rules, ClockStartsOnTickNineAndResultIsWholeSecondsPlusOne) {
  EXPECT_EQ(rules::firstPlayTick(), 9);
  EXPECT_EQ(rules::elapsedAfterTick(8), 0);
  EXPECT_EQ(rules::elapsedAfterTick(9), 123);
  EXPECT_EQ(rules::elapsedAfterTick(170), 123 * 162);  // 19926
  const game::playScene::StarBounds b{40, 35, 30, 25, 20};
  struct Case {
    int elapsed, seconds, stars;
  } cases[] = {{0, 1, 5},       {19926, 20, 5}, {20049, 21, 4}, {24969, 25, 4}, {25092, 26, 3},
               {39975, 40, 1},  {39999, 40, 1}, {40000, 41, 0}, {40098, 41, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::resultSeconds(c.elapsed), c.seconds) << c.elapsed;
    EXPECT_EQ(game::playScene::starsForTime(rules::resultSeconds(c.elapsed), b), c.stars) << c.elapsed;
  }
}
