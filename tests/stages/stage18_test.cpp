// Stage 18, slap the mosquitoes: its rules as tables.
#include <gtest/gtest.h>

#include "game/Stage18/rules.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

namespace rules = game::Stage18::rules;
using game::Ratings;
using Phase = rules::Phase;

namespace {

class Stage18Rules : public HeadlessTest {};

// Phase on tick k of the phase timer (T = start − 100 × k).
Phase phaseOnTick(int k, int P, int Q) { return rules::phaseAt(rules::startCount(P, Q) - 100 * k, P); }

TEST_F(Stage18Rules, PhasesByApproachTimes) {
  struct Case {
    int P, Q, landsOn, fliesOn, escapesOn;
  };
  for (auto c : {Case{300, 300, 8, 23, 28}, Case{900, 900, 20, 35, 40}, Case{300, 900, 14, 29, 34},
                 Case{600, 300, 11, 26, 31}}) {
    // The first approach picture shows for Q/100 + 1 ticks, the second for P/100.
    int a2 = c.Q / 100 + 2;
    for (int k = 1; k < a2; ++k) EXPECT_EQ(phaseOnTick(k, c.P, c.Q), Phase::Approach1) << k;
    for (int k = a2; k < c.landsOn; ++k) EXPECT_EQ(phaseOnTick(k, c.P, c.Q), Phase::Approach2) << k;
    EXPECT_EQ(c.landsOn - a2, c.P / 100);
    for (int k = c.landsOn; k < c.fliesOn; ++k) EXPECT_EQ(phaseOnTick(k, c.P, c.Q), Phase::Landed) << k;
    for (int k = c.fliesOn; k < c.escapesOn; ++k) EXPECT_EQ(phaseOnTick(k, c.P, c.Q), Phase::Flying) << k;
    EXPECT_EQ(phaseOnTick(c.escapesOn, c.P, c.Q), Phase::Escaped);
  }
}

TEST_F(Stage18Rules, PlacesOfATurn) {
  pf::random::script({2, 2, 3, 1});
  EXPECT_EQ(rules::columnOrder(), (std::array<int, 3>{2, 3, 1}));
  EXPECT_FLOAT_EQ(rules::drawColumnY(2, 284), 284 + 60 - 220);
  EXPECT_FLOAT_EQ(rules::drawColumnY(3, 284), 344);
  EXPECT_FLOAT_EQ(rules::drawColumnY(1, 284), 344);  // column 1 draws nothing
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
  EXPECT_FLOAT_EQ(rules::columnX(1), 60);
  EXPECT_FLOAT_EQ(rules::columnX(3), 260);
  pf::random::script({1, 3});
  EXPECT_EQ(rules::drawApproach(), 300);
  EXPECT_EQ(rules::drawApproach(), 900);
}

TEST_F(Stage18Rules, TurnMeansValuesAndStars) {
  EXPECT_EQ(rules::rateTurn(599.9), Ratings::Kind::Perfect);
  EXPECT_EQ(rules::turnMeanShown(3 * 599.9), 599);
  EXPECT_EQ(rules::rateTurn(600), Ratings::Kind::Good);
  EXPECT_EQ(rules::rateTurn(799.9), Ratings::Kind::Good);
  EXPECT_EQ(rules::rateTurn(800), Ratings::Kind::Ok);
  struct Case {
    double sum;
    int value, stars;
  };
  for (auto c : {Case{15000, 501, 3}, Case{14970, 500, 4}, Case{13170, 440, 5}, Case{13200, 441, 4},
                 Case{20400, 681, 0}, Case{20370, 680, 1}, Case{0, 1, 5}}) {
    EXPECT_EQ(rules::value(c.sum), c.value) << c.sum;
    EXPECT_EQ(rules::stars(rules::value(c.sum)), c.stars) << c.sum;
  }
}

}  // namespace
