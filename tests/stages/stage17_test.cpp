// Stage 17, food under the spotlight: its rules as tables.
#include <gtest/gtest.h>

#include "game/Stage17/rules.hpp"
#include "platform/random.hpp"
#include "support/headless_fixture.hpp"

namespace rules = game::Stage17::rules;
using game::Ratings;

namespace {

class Stage17Rules : public HeadlessTest {};

TEST_F(Stage17Rules, TheButtonsDealThreeDistinctKindsFromWhatIsLeft) {
  // The second draw indexes the five kinds left, the third the four left.
  pf::random::script({3, 3, 4, 6, 5, 4, 1, 1, 1});
  EXPECT_EQ(rules::dealButtons(), (std::array<int, 3>{3, 4, 6}));
  EXPECT_EQ(rules::dealButtons(), (std::array<int, 3>{6, 5, 4}));
  EXPECT_EQ(rules::dealButtons(), (std::array<int, 3>{1, 2, 3}));
  pf::random::unscript();
  pf::random::seed(17);
  for (int k = 0; k < 200; ++k) {
    auto b = rules::dealButtons();
    for (int v : b) EXPECT_TRUE(v >= 1 && v <= 6);
    EXPECT_TRUE(b[0] != b[1] && b[1] != b[2] && b[0] != b[2]);
  }
}

TEST_F(Stage17Rules, RowsGeometryAndTheRoundTick) {
  EXPECT_FLOAT_EQ(rules::foodX(1, 320), 80);
  EXPECT_FLOAT_EQ(rules::foodX(3, 320), 280);
  EXPECT_FLOAT_EQ(rules::slideFromX(8, 320), -800);
  EXPECT_FLOAT_EQ(rules::slideFromX(17, 320), -1700);
  EXPECT_FLOAT_EQ(rules::slideToX(160), 210);
  EXPECT_EQ(rules::slideTime(17), 25500);
  EXPECT_TRUE(rules::inLitZone(110, 160, 100));
  EXPECT_TRUE(rules::inLitZone(210, 160, 100));
  EXPECT_FALSE(rules::inLitZone(109.9f, 160, 100));
  EXPECT_FALSE(rules::inLitZone(210.1f, 160, 100));
  for (int n : {8, 12, 17}) {
    int end = rules::endTick(n);
    EXPECT_EQ(rules::tickPhase(-1000, n), rules::TickPhase::LeadIn);
    EXPECT_EQ(rules::tickPhase(-1100, n), rules::TickPhase::Pass);
    EXPECT_EQ(rules::tickPhase(-100 * (end - 1), n), rules::TickPhase::Pass) << n;
    EXPECT_EQ(rules::tickPhase(-100 * end, n), rules::TickPhase::End) << n;
  }
  EXPECT_EQ(rules::endTick(8), 111);
}

TEST_F(Stage17Rules, TargetsAndPresses) {
  const std::array<int, 3> buttons{2, 5, 6};
  struct Case {
    int lower, upper;
    std::vector<int> presses;
    std::vector<rules::Press> expect;
    bool clearedAfter;
  };
  using P = rules::Press;
  const Case cases[] = {
      {2, 3, {2}, {P::ClosedLower}, true},                    // one target, one press
      {3, 5, {5}, {P::ClosedUpper}, true},
      {5, 5, {5, 5}, {P::ClosedLower, P::ClosedUpper}, true},  // the same kind twice: two presses
      {2, 6, {6, 2}, {P::ClosedUpper, P::ClosedLower}, true},
      {2, 6, {5}, {P::Wrong}, false},                         // no open target of that kind
      {rules::litKind(7), 1, {2}, {P::Wrong}, true},          // no target at all: any press loses
      {2, 6, {2, 2}, {P::ClosedLower, P::Wrong}, false},      // a closed target does not take a press
  };
  for (const auto& c : cases) {
    auto t = rules::countItem(c.lower, c.upper, buttons);
    for (size_t i = 0; i < c.presses.size(); ++i) EXPECT_EQ(rules::judge(t, c.presses[i]), c.expect[i]);
    EXPECT_EQ(!t.open(), c.clearedAfter) << c.lower << " " << c.upper;
  }
  EXPECT_EQ(rules::litKind(7), rules::kNone);
  EXPECT_EQ(rules::litKind(6), 6);
}

TEST_F(Stage17Rules, RatingsMeansAndResults) {
  EXPECT_EQ(rules::rate(0), Ratings::Kind::Perfect);
  EXPECT_EQ(rules::rate(999), Ratings::Kind::Perfect);
  EXPECT_EQ(rules::rate(999.9), Ratings::Kind::Perfect);
  EXPECT_EQ(rules::rate(1000), Ratings::Kind::Good);
  EXPECT_EQ(rules::rate(1999.9), Ratings::Kind::Good);
  EXPECT_EQ(rules::rate(2000), Ratings::Kind::Ok);
  EXPECT_EQ(rules::roundMean(4000, 8), 500);
  EXPECT_EQ(rules::roundMean(4004, 8), 501);  // 500.5 rounds up
  EXPECT_EQ(rules::roundMean(4003, 8), 500);
  struct R {
    int round, value, stars;
  };
  for (auto r : {R{1, 0, 0}, R{6, 5, 0}, R{7, 6, 1}, R{10, 9, 4}}) {
    auto res = rules::lostIn(r.round);
    EXPECT_EQ(res.value, r.value) << r.round;
    EXPECT_EQ(res.stars, r.stars) << r.round;
  }
  EXPECT_EQ(rules::survived().value, 10);
  EXPECT_EQ(rules::survived().stars, 5);
}

}  // namespace
