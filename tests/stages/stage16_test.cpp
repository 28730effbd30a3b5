// Stage 16, who is at the door: the judgement of a press, the game clock and the stars.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage16/door.hpp"

namespace door = game::Stage16::door;
using door::Kind;

TEST(Stage16Rules, APressScoresOnTheOtherKindsSide) {
  struct Case {
    int random1, random2;
    bool leftScores;
  };
  // Boy visitor, boy left: the girl on the right scores. Girl visitor, girl left: the right (boy) scores.
  for (auto c : std::vector<Case>{{1, 1, false}, {1, 2, true}, {2, 1, true}, {2, 2, false}}) {
    Kind v = door::visitor(c.random1);
    EXPECT_EQ(door::scores(door::leftKind(c.random2), v), c.leftScores) << c.random1 << c.random2;
    EXPECT_EQ(door::scores(door::rightKind(c.random2), v), !c.leftScores) << c.random1 << c.random2;
  }
}

TEST(Stage16Rules, GameClockWarnsAndRunsOutOnItsTicks) {
  struct Case {
    int start, warnTick, outTick;
  };
  for (auto c : std::vector<Case>{{door::kFirstGameClock, 455, 649}, {door::kReplayGameClock, 452, 646}}) {
    auto at = [&](int tick) { return c.start - door::kGameStep * tick; };
    EXPECT_GE(at(c.warnTick - 1), door::kWarnBelow);
    EXPECT_LT(at(c.warnTick), door::kWarnBelow);
    EXPECT_GE(at(c.outTick - 1), 0);
    EXPECT_LT(at(c.outTick), 0);
  }
}

TEST(Stage16Rules, Stars) {
  using game::playScene::starsForPoints;
  struct Case {
    int points, stars;
  };
  for (auto c : std::vector<Case>{{0, 0}, {24, 0}, {25, 1}, {27, 1}, {28, 2}, {36, 4}, {37, 5}, {60, 5}})
    EXPECT_EQ(starsForPoints(c.points, door::kBounds), c.stars) << c.points;
}
