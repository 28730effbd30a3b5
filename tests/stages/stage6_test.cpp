// Stage 6, count the passing food: the deal, the row, the timeline and the end as tables.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "game/Stage6/foodRound.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

using namespace game::Stage6;

using Stage6Rules = HeadlessTest;

TEST_F(Stage6Rules, ButtonsAreThreeKindsAndTheThirdIsUniform) {
  pf::random::seed(6);
  std::map<int, int> third;
  for (int i = 0; i < 6000; ++i) {
    auto b = dealButtons();
    EXPECT_NE(b[0], b[1]);
    EXPECT_NE(b[0], b[2]);
    EXPECT_NE(b[1], b[2]);
    ++third[b[2]];
  }
  ASSERT_EQ(third.size(), 6u);
  for (auto [kind, n] : third) EXPECT_NEAR(n, 1000, 150) << kind;
}

TEST_F(Stage6Rules, ScriptedButtonsPickAmongTheKindsLeft) {
  // First 3; second the 3rd of {1,2,4,5,6} = 4; third the 4th of {1,2,5,6} = 6.
  pf::random::script({3, 3, 4});
  EXPECT_EQ(dealButtons(), (std::array<int, 3>{3, 4, 6}));
  pf::random::unscript();
}

TEST_F(Stage6Rules, OwedPressesCountOnlyTheButtonsKindsInThisRow) {
  struct Case {
    std::array<int, 3> buttons;
    std::vector<int> row;
    std::array<int, 7> owed;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 4}, {0, 1, 1, 0, 0, 0, 0}},        // the third absent: leave it alone
      {{1, 2, 3}, {1, 2, 3, 3}, {0, 1, 1, 2, 0, 0, 0}},     // two of a kind: two presses
      {{5, 6, 1}, {5, 6, 5, 2, 2, 6}, {0, 0, 0, 0, 0, 2, 2}},  // kinds no button shows need none
  };
  for (const auto& c : cases) EXPECT_EQ(owedPresses(c.buttons, c.row), c.owed);
}

TEST_F(Stage6Rules, RowStartsWithTheFirstTwoButtons) {
  pf::random::script({6, 6, 2});
  auto row = dealRow({4, 1, 2}, 5);
  pf::random::unscript();
  EXPECT_EQ(row, (std::vector<int>{4, 1, 6, 6, 2}));
}

TEST_F(Stage6Rules, RowGeometry) {
  const float xs[] = {80, 175, 270, 365, 460, 555};
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(foodX(i, 320), xs[i - 1]);
  EXPECT_FLOAT_EQ(rowStartX(3, 320), -240);
  EXPECT_FLOAT_EQ(rowStartX(6, 320), -480);
  EXPECT_FLOAT_EQ(rowEndX(320), 290);
  EXPECT_EQ(slideMs(4), 5200);
}

TEST_F(Stage6Rules, TimelineByTick) {
  struct Case {
    int n, k;
    Phase phase;
  };
  const Case cases[] = {
      {3, 1, Phase::LeadIn},  {3, 10, Phase::LeadIn}, {3, 11, Phase::Pass},   {3, 44, Phase::Pass},
      {3, 45, Phase::Window}, {3, 74, Phase::Window}, {3, 75, Phase::Lost},   {6, 83, Phase::Pass},
      {6, 84, Phase::Window}, {6, 113, Phase::Window}, {6, 114, Phase::Lost},
  };
  for (const auto& c : cases) EXPECT_EQ(phaseAt(c.k, c.n), c.phase) << "n " << c.n << " tick " << c.k;
  EXPECT_EQ(windowLeft(1), 3000);
  EXPECT_EQ(windowLeft(30), 100);
}

TEST_F(Stage6Rules, RatingsRowLengthsAndEnds) {
  EXPECT_EQ(rate(999), Rating::Perfect);
  EXPECT_EQ(rate(1000), Rating::Good);
  EXPECT_EQ(rate(1999.5), Rating::Good);
  EXPECT_EQ(rate(2000), Rating::Ok);
  int n = kFirstRow;
  std::vector<int> lengths;
  for (int r = 1; r <= 10; ++r, n = nextRowLength(n)) lengths.push_back(n);
  EXPECT_EQ(lengths, (std::vector<int>{3, 4, 5, 6, 6, 6, 6, 6, 6, 6}));
  struct Case {
    int won;
    bool win;
    int stars;
  };
  const Case cases[] = {{0, false, 0}, {5, false, 0}, {6, true, 1}, {9, true, 4}, {10, true, 5}};
  for (const auto& c : cases) {
    auto e = endFor(c.won);
    EXPECT_EQ(e.win, c.win) << c.won;
    EXPECT_EQ(e.value, c.won);
    EXPECT_EQ(e.stars, c.stars);
  }
}
