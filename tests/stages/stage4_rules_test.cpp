// Stage 4's rules: the deal of a round and the closet's growth.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage4/rules.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

namespace r = game::Stage4::rules;

TEST(Stage4Rules, TheClosetGrowsOverTheTenRounds) {
  std::vector<int> ns{3};
  while (ns.size() < 10) ns.push_back(r::grow(ns.back()));
  EXPECT_EQ(ns, (std::vector<int>{3, 5, 7, 8, 9, 10, 11, 12, 12, 12}));
  EXPECT_EQ(r::cellX(1), 63);
  EXPECT_EQ(r::cellX(8), 258);
  EXPECT_EQ(r::cellY(5, 284), 230);
  EXPECT_EQ(r::cellY(12, 284), 322);
  EXPECT_EQ(r::slotX(3), 265);
}

class Stage4RulesRandom : public HeadlessTest {};

TEST_F(Stage4RulesRandom, DealsInTheirDrawOrder) {
  struct Case {
    int n;
    std::vector<double> draws;  // A, B (again while = A), cells 3..n, C (again while = A or B)
    std::array<int, 3> buttons, counts;
    std::array<int, 12> cells;
  } cases[] = {
      // cell 3 holds A: three taps
      {3, {2, 2, 5, 2, 5, 2, 4}, {2, 5, 4}, {2, 1, 0}, {2, 5, 2}},
      // cell 3 holds a garment with no button: two taps, C owes none
      {3, {1, 6, 3, 2}, {1, 6, 2}, {1, 1, 0}, {1, 6, 3}},
      // C found in the closet
      {5, {4, 3, 6, 6, 1, 6}, {4, 3, 6}, {1, 1, 2}, {4, 3, 6, 6, 1}},
  };
  for (const auto& c : cases) {
    pf::random::script(c.draws);
    auto d = r::deal(c.n);
    EXPECT_EQ(pf::random::scriptedLeft(), 0u);
    EXPECT_EQ(d.buttons, c.buttons);
    EXPECT_EQ(d.counts, c.counts);
    EXPECT_EQ(d.cells, c.cells);
  }
}

TEST_F(Stage4RulesRandom, EveryDealOwesItsButtonsTheirGarmentsInTheCloset) {
  pf::random::unscript();
  pf::random::seed(14);
  for (int n : {3, 7, 12}) {
    for (int k = 0; k < 200; ++k) {
      auto d = r::deal(n);
      const auto [a, b, c] = d.buttons;
      EXPECT_TRUE(a != b && c != a && c != b);
      EXPECT_EQ(d.cells[0], a);
      EXPECT_EQ(d.cells[1], b);
      EXPECT_GE(d.counts[0], 1);
      EXPECT_GE(d.counts[1], 1);
      for (int i = n; i < 12; ++i) EXPECT_EQ(d.cells[static_cast<size_t>(i)], 0);
    }
  }
}
