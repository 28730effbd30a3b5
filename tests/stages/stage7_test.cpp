// Stage 7, tap the wrong answers: the question and its tiles as tables.
#include <gtest/gtest.h>

#include <array>

#include "game/Stage7/question.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

using namespace game::Stage7;

using Stage7Rules = HeadlessTest;

TEST_F(Stage7Rules, ScriptedQuestions) {
  struct Case {
    std::vector<double> draws;
    int a, b, result;
    std::array<int, 3> tile, owed;
  };
  const Case cases[] = {
      // 9 + 9 = 18 in slot 2; random0 1: slot 1 takes randomResult1 (4), slot 3 randomResult2 (7).
      {{9, 9, 1, 2, 1, 4, 7}, 9, 9, 18, {4, 18, 7}, {1, 0, 1}},
      // 5 - 5 = 0 in slot 1; random0 2: slot 3 takes randomResult1 (3), slot 2 randomResult2 (11).
      {{5, 5, 2, 1, 2, 3, 11}, 5, 5, 0, {0, 11, 3}, {0, 1, 1}},
      // 3 - b: b 7 and 4 are redrawn, then 2; randomResult1 1 equals the result and is redrawn.
      {{3, 7, 2, 4, 2, 3, 1, 1, 5, 5, 1}, 3, 2, 1, {5, 1, 1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    pf::random::script(c.draws);
    auto q = dealQuestion();
    EXPECT_EQ(pf::random::scriptedLeft(), 0u);
    pf::random::unscript();
    EXPECT_EQ(q.a, c.a);
    EXPECT_EQ(q.b, c.b);
    EXPECT_EQ(q.result, c.result);
    EXPECT_EQ(q.tile, c.tile);
    EXPECT_EQ(q.owed, c.owed);
  }
}

TEST_F(Stage7Rules, SeededQuestionsNeverGoNegativeAndOweOneOrTwoTaps) {
  pf::random::seed(77);
  for (int i = 0; i < 1000; ++i) {
    auto q = dealQuestion();
    EXPECT_GE(q.result, 0);
    EXPECT_LE(q.result, 18);
    EXPECT_EQ(q.tile[q.resultSlot - 1], q.result);
    EXPECT_NE(q.randomResult1, q.result);
    EXPECT_NE(q.randomResult2, q.randomResult1);
    int owed = q.owed[0] + q.owed[1] + q.owed[2];
    EXPECT_EQ(owed, q.randomResult2 == q.result ? 1 : 2);
  }
}
