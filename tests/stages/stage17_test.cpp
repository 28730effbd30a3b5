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

// ---------------------------------------------------------------------------------------------------
// The scene, headless.

#include "game/Stage17/Stage17Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "stages/bot_support.hpp"
#include "stages/play_support.hpp"
#include "stages/stage17_bot.hpp"

using game::Stage17::Stage17Home;
namespace hl = pf::headless;

namespace {

using playtest::plays;

// Scripted draws for one round: buttons of kinds 1, 2, 3 (three draws of 1), then the lower row's and
// the upper row's kinds, food 1 first; foods not given are kind 7.
void addRound(std::vector<double>& v, int n, std::vector<int> lowerFromLast = {}, std::vector<int> upperFromLast = {}) {
  v.insert(v.end(), {1, 1, 1});
  for (auto* row : {&lowerFromLast, &upperFromLast}) {
    std::vector<int> kinds(n, 7);
    for (size_t k = 0; k < row->size(); ++k) kinds[n - 1 - k] = (*row)[k];
    v.insert(v.end(), kinds.begin(), kinds.end());
  }
}

class Stage17Test : public playtest::StageTest {
 protected:
  // Opens the scene; round 1's tick k then runs on frame f0 + 3k.
  std::shared_ptr<Stage17Home> start() {
    return openStage<Stage17Home>("Stage17.Stage17Home");
  }
  void toFrame(int64_t f) { hl::step(static_cast<int>(f0 + f - hl::frame())); }
  std::shared_ptr<pf::DisplayObject> button(int b) { return hl::findByName("button" + std::to_string(b)); }
  // A touch on button b delivered before the next frame, released one frame later.
  void pressButton(int b, int id = 5) {
    botsupport::pressOn(button(b), id);
  }
  void pausePress() {
    auto p = hl::centreOf(hl::findByName("pauseButton"));
    hl::touch(9, "began", p.x, p.y);
  }
};

TEST_F(Stage17Test, RoundsLeadInPassEndAndWait) {
  std::vector<double> v;
  addRound(v, 8);
  addRound(v, 9);
  pf::random::script(v);
  auto s = start();
  auto go = hl::findByName("goImage");
  toFrame(2);
  EXPECT_FALSE(go->isVisible);
  EXPECT_FALSE(button(1));
  toFrame(3);  // tick 1
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  for (int b = 1; b <= 3; ++b) {
    auto o = std::static_pointer_cast<pf::Image>(button(b));
    EXPECT_EQ(o->file, "Images/Stage17/b" + std::to_string(b) + ".png");
    EXPECT_FLOAT_EQ(o->x, 60 + 100.0f * (b - 1));
    EXPECT_FLOAT_EQ(o->y, game::G.H - 60);
  }
  toFrame(30);
  EXPECT_FALSE(s->rows);
  EXPECT_FALSE(hl::findByName("spotlight")->isVisible);
  toFrame(33);  // tick 11
  EXPECT_FALSE(go->isVisible);
  EXPECT_TRUE(hl::findByName("spotlight")->isVisible);
  ASSERT_TRUE(s->rows);
  EXPECT_EQ(s->rows->numChildren(), 16u);
  EXPECT_FLOAT_EQ(s->rows->x, -800);
  EXPECT_FLOAT_EQ(hl::findByName("lower3")->x, 280);
  EXPECT_FLOAT_EQ(hl::findByName("lower3")->y, game::G.Y + 50);
  EXPECT_FLOAT_EQ(hl::findByName("upper3")->y, game::G.Y - 50);
  EXPECT_FLOAT_EQ(hl::findByName("upper3")->alpha, 0.5f);
  // Food 1 lights only just before the round ends on tick 15n - 9 = 111, and is not judged.
  toFrame(3 * 111 - 1);
  ASSERT_TRUE(s->rows);
  EXPECT_EQ(s->currentPair, 1);
  EXPECT_FALSE(hl::findByName("board")->isVisible);
  toFrame(3 * 111);
  EXPECT_FALSE(s->rows);
  EXPECT_FALSE(button(1));
  EXPECT_FALSE(hl::findByName("spotlight")->isVisible);
  EXPECT_TRUE(hl::findByName("board")->isVisible);
  EXPECT_TRUE(hl::findByName("ms")->isVisible);
  EXPECT_EQ(std::static_pointer_cast<pf::Image>(hl::findByName("round"))->file, "Images/gui/txtRound/1.png");
  EXPECT_TRUE(hl::findByName("round")->isVisible);
  EXPECT_TRUE(hl::findByName("mean")->isVisible);
  // The wait: 11 ticks of 100 ms, then round 2 with rows of 9.
  toFrame(3 * 111 + 32);
  EXPECT_EQ(s->r, 1);
  toFrame(3 * 111 + 33);
  EXPECT_EQ(s->r, 2);
  EXPECT_EQ(s->n, 9);
  EXPECT_FALSE(hl::findByName("board")->isVisible);
  EXPECT_FALSE(hl::findByName("ms")->isVisible);
  const int64_t r2 = 3 * 111 + 33;
  toFrame(r2 + 3 * 126 - 1);
  EXPECT_TRUE(s->rows);
  EXPECT_EQ(s->rows->numChildren(), 18u);
  toFrame(r2 + 3 * 126);  // 15 × 9 − 9
  EXPECT_FALSE(s->rows);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);  // once per game
  EXPECT_EQ(plays("Sound/global/action.mp3"), 2);       // every round
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
}

// The first pair (food 8 of each row) against buttons of kinds 1, 2, 3; every other food is kind 7.
struct PairCase {
  const char* name;
  int lower, upper;
  std::vector<int> presses;  // buttons, 2 frames apart, from 3 frames after the pair lit
  enum { Survives, LostAtPress, LostAtNextPair } end;
  bool cleared;
};

class Stage17Pairs : public Stage17Test, public ::testing::WithParamInterface<PairCase> {};

TEST_P(Stage17Pairs, APairIsClearedByItsTargetsAndJudgedWhenTheNextLights) {
  const auto& c = GetParam();
  std::vector<double> v;
  addRound(v, 8, {c.lower}, {c.upper});
  pf::random::script(v);
  auto s = start();
  ASSERT_TRUE(hl::runUntil([&] { return s->currentPair == 8; }, 200));
  hl::step(1);
  double sumAfterFirstClear = -1;
  for (size_t k = 0; k < c.presses.size(); ++k) {
    pressButton(c.presses[k], static_cast<int>(k) + 1);
    if (s->pairCleared && sumAfterFirstClear < 0) {
      sumAfterFirstClear = s->roundSum;
      EXPECT_TRUE(hl::findByName("perfect")->isVisible);
    }
    if (c.end == PairCase::LostAtPress && k + 1 == c.presses.size()) {
      ASSERT_EQ(popups.wins.size(), 1u) << c.name;
    } else {
      ASSERT_TRUE(popups.wins.empty()) << c.name << " press " << k;
    }
    hl::step(1);
  }
  if (c.end != PairCase::LostAtPress) {
    ASSERT_TRUE(hl::runUntil([&] { return s->currentPair == 7 || !popups.wins.empty(); }, 100));
    hl::step(3);
    EXPECT_EQ(popups.wins.size(), c.end == PairCase::LostAtNextPair ? 1u : 0u) << c.name;
  }
  EXPECT_EQ(sumAfterFirstClear >= 0, c.cleared) << c.name;
  if (c.cleared) {
    EXPECT_GT(s->roundSum, 0);
    EXPECT_DOUBLE_EQ(s->roundSum, sumAfterFirstClear) << c.name;  // a second clearing adds nothing
  }
  if (!popups.wins.empty()) {
    EXPECT_EQ(popups.wins[0].stage, 17);
    EXPECT_EQ(popups.wins[0].value, 0);
    EXPECT_EQ(popups.wins[0].stars, 0);
    EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_FALSE(s->controlsAttached());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stage17, Stage17Pairs,
    ::testing::Values(
        PairCase{"OneTarget", 1, 7, {1}, PairCase::Survives, true},
        PairCase{"TwoTargets", 1, 3, {3, 1}, PairCase::Survives, true},
        PairCase{"SameKindTwice", 2, 2, {2, 2}, PairCase::Survives, true},
        PairCase{"SameKindOnce", 2, 2, {2}, PairCase::LostAtNextPair, false},
        PairCase{"LeftWithOneOpen", 1, 3, {1}, PairCase::LostAtNextPair, false},
        PairCase{"NoTargetNoPress", 7, 5, {}, PairCase::Survives, false},
        PairCase{"NoTargetPressed", 7, 4, {1}, PairCase::LostAtPress, false},
        PairCase{"PressedAgainAfterClearing", 1, 7, {1, 1}, PairCase::Survives, true},
        PairCase{"OtherButtonAfterClearing", 1, 7, {1, 2}, PairCase::LostAtPress, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage17Test, APressInTheLeadInOrBeforeTheFirstPairLosesTheRound) {
  auto s = start();
  toFrame(15);
  pressButton(2);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, 0);
  EXPECT_EQ(popups.wins[0].stars, 0);
  // The win popup's Replay starts round 1 again; a press after the rows started, before a pair lit.
  popups.replayFromWin();
  f0 = hl::frame();
  EXPECT_EQ(s->r, 1);
  toFrame(40);
  ASSERT_TRUE(s->rows);
  EXPECT_EQ(s->currentPair, 0);
  pressButton(1);
  EXPECT_EQ(popups.wins.size(), 2u);
}

// The spotlight's toggles, frame by frame, over count frames.
std::vector<int64_t> toggles(const std::shared_ptr<pf::DisplayObject>& spot, int count) {
  std::vector<int64_t> at;
  bool was = spot->isVisible;
  for (int k = 0; k < count; ++k) {
    hl::step(1);
    if (spot->isVisible != was) at.push_back(hl::frame());
    was = spot->isVisible;
  }
  return at;
}

TEST_F(Stage17Test, TwoPausesInOnePassKeepTheRowsSpeedEndAndOneBlink) {
  std::vector<double> v;
  addRound(v, 8);
  addRound(v, 8);
  pf::random::script(v);
  auto s = start();
  toFrame(200);
  const float unpaused = s->rows->x;
  const int64_t unpausedFrame = hl::frame() - f0;
  // The same round again from the replay button, with two pauses of 20 and 31 frames.
  botsupport::pressOn(hl::findByName("replayButton"), 8);
  f0 = hl::frame() - 1;  // the replay ran on frame f0 + 1's input, like the creation before frame 1
  toFrame(100);
  pausePress();
  hl::step(1);
  ASSERT_EQ(popups.pauses.size(), 1u);
  hl::step(20);
  const float held = s->rows->x;  // nothing moves while paused
  hl::step(5);
  EXPECT_FLOAT_EQ(s->rows->x, held);
  popups.resume();
  hl::step(30);
  pausePress();
  hl::step(1);
  hl::step(25);
  popups.resume();
  const int paused = 20 + 5 + 1 + 25 + 1 - 1;
  toFrame(unpausedFrame + paused);
  EXPECT_NEAR(s->rows->x, unpaused, 0.01);
  // The spotlight blinks with a period of 15 frames: one per-frame handler, however many resumes.
  auto at = toggles(hl::findByName("spotlight"), 61);
  ASSERT_GE(at.size(), 3u);
  for (size_t k = 1; k < at.size(); ++k) EXPECT_EQ(at[k] - at[k - 1], 15);
  // The round still ends on its tick, 51 frames late.
  toFrame(3 * 111 + paused - 1);
  EXPECT_TRUE(s->rows);
  toFrame(3 * 111 + paused);
  EXPECT_FALSE(s->rows);
}

TEST_F(Stage17Test, APauseBetweenRoundsHoldsTheWaitAndNothingOfThePassRunsInIt) {
  std::vector<double> v;
  addRound(v, 8);
  addRound(v, 9);
  pf::random::script(v);
  auto s = start();
  toFrame(3 * 111 + 5);
  pausePress();
  hl::step(40);
  EXPECT_EQ(s->r, 1);
  EXPECT_TRUE(hl::findByName("board")->isVisible);
  popups.resume();
  // The wait was held for 39 frames (from the press's frame, after its timers); the spotlight stays
  // off until round 2's tick 11.
  for (int k = 0; k < 26; ++k) {
    hl::step(1);
    EXPECT_FALSE(hl::findByName("spotlight")->isVisible) << k;
  }
  EXPECT_EQ(s->r, 1);
  hl::step(1);
  EXPECT_EQ(s->r, 2);
  hl::step(32);
  EXPECT_FALSE(hl::findByName("spotlight")->isVisible);
  EXPECT_FALSE(s->rows);
  hl::step(1);
  EXPECT_TRUE(s->rows);
}

TEST_F(Stage17Test, PressesWhileThePausePopupComesInAreIgnored) {
  std::vector<double> v;
  addRound(v, 8, {7}, {4});  // no target on the first pair: any press that counted would lose
  pf::random::script(v);
  auto s = start();
  ASSERT_TRUE(hl::runUntil([&] { return s->currentPair == 8; }, 200));
  pausePress();
  auto b = hl::centreOf(button(1));
  hl::touch(2, "began", b.x, b.y);  // the same frame as the pause press
  hl::step(1);
  hl::touch(2, "ended", b.x, b.y);
  pressButton(2, 3);  // the popup's drop has not covered the buttons yet
  EXPECT_TRUE(popups.wins.empty());
  popups.resume();
  hl::step(3);
  EXPECT_TRUE(popups.wins.empty());
  pressButton(1);
  EXPECT_EQ(popups.wins.size(), 1u);
}

TEST_F(Stage17Test, ReplayDuringARoundStartsRoundOneWithOneThemeAndForgetsAStoppedSlide) {
  auto s = start();
  stage17bot::Bot bot;
  bot.play([&] { return s->r == 2 && s->rows && s->t < -3000; });
  ASSERT_EQ(s->r, 2);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  // Pause mid-slide, then the pause popup's Replay.
  pausePress();
  hl::step(5);
  popups.replayFromPause();
  EXPECT_EQ(s->r, 1);
  EXPECT_EQ(s->n, 8);
  EXPECT_FALSE(s->rows);
  EXPECT_EQ(hl::findAllByName("round").size(), 1u);
  EXPECT_FALSE(hl::findByName("board")->isVisible);
  f0 = hl::frame();
  toFrame(33);
  ASSERT_TRUE(s->rows);
  EXPECT_FLOAT_EQ(s->rows->x, -800);
  hl::step(30);
  EXPECT_GT(s->rows->x, -800);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 2);
  EXPECT_TRUE(popups.wins.empty());
}

TEST_F(Stage17Test, TheLastRoundEndingOnThePausePressFrameWaitsForTheResumeWhichRestartsNothing) {
  pf::random::seed(17);
  auto s = start();
  stage17bot::Bot bot;
  bot.play([&] { return s->r == 10; });
  ASSERT_EQ(s->r, 10);
  const int64_t r10 = hl::frame();  // round 10's init ran on this frame: its tick k on r10 + 3k
  bot.play([&] { return hl::frame() == r10 + 3 * (15 * 17 - 9) - 1; });
  pausePress();  // delivered on the frame of the round's last tick, whose end runs after it
  hl::step(1);
  EXPECT_TRUE(s->hasEnded());
  EXPECT_TRUE(popups.wins.empty());
  hl::step(30);
  popups.resume();
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, 10);
  EXPECT_EQ(popups.wins[0].stars, 5);
  EXPECT_FALSE(s->rows);
  EXPECT_FALSE(hl::findByName("spotlight")->isVisible);
  hl::step(60);
  EXPECT_EQ(s->liveTimers(), 0);
  EXPECT_EQ(s->r, 10);
}

struct BotCase {
  int loseInRound;
  int value, stars;
  int64_t endFrame;  // the seeded game's, pinned
};
class Stage17Bot : public Stage17Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(Stage17Bot, PlaysToItsEnd) {
  const auto& c = GetParam();
  pf::random::seed(17);
  auto s = start();
  stage17bot::Bot bot;
  bot.loseInRound = c.loseInRound;
  bot.play([&] { return !popups.wins.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 17);
  EXPECT_EQ(popups.wins[0].value, c.value);
  EXPECT_EQ(popups.wins[0].stars, c.stars);
  EXPECT_EQ(hl::frame() - f0, c.endFrame);
  EXPECT_TRUE(popups.fails.empty());
}

INSTANTIATE_TEST_SUITE_P(Stage17, Stage17Bot,
                         ::testing::Values(BotCase{0, 10, 5, 5652}, BotCase{1, 0, 0, 4}, BotCase{7, 6, 1, 2875},
                                           BotCase{10, 9, 4, 4918}),
                         [](const ::testing::TestParamInfo<BotCase>& i) { return "LoseInRound" + std::to_string(i.param.loseInRound) + "Stars" + std::to_string(i.param.stars); });

}  // namespace
