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
    EXPECT_EQ(game::playScene::stars(18, rules::value(c.sum), game::stageFacts(18).bounds), c.stars) << c.sum;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The scene, headless.

#include "game/Stage18/Stage18Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "testkit/bot_support.hpp"
#include "stages/play_support.hpp"
#include "testkit/stage18_bot.hpp"

using game::Stage18::Stage18Home;
namespace hl = pf::headless;

namespace {

// One turn's draws: the columns in the order 1, 2, 3, each mosquito at its lowest place, P and Q
// given as multiples of 300.
void addTurn(std::vector<double>& v, int p = 1, int q = 1) {
  v.insert(v.end(), {1, 1});       // column order 1, 2, 3
  v.insert(v.end(), {double(p), double(q)});          // column 1: no height draw
  v.insert(v.end(), {1, double(p), double(q)});       // column 2
  v.insert(v.end(), {1, double(p), double(q)});       // column 3
}

int activeBuzzes() {
  int k = 0;
  for (int c = 1; c <= pf::audio::kChannels; ++c) {
    auto i = pf::audio::channelInfo(c);
    if (i.mode == pf::audio::ChannelMode::Playing && i.file == "Sound/Stage18/Mosquito1.mp3") ++k;
  }
  return k;
}

class Stage18Test : public playtest::StageTest {
 protected:
  // Opens the scene; the lead-in ends on frame f0 + 33, and the first turn's phase tick k runs on
  // frame f0 + 33 + 3k.
  std::shared_ptr<Stage18Home> start() {
    return openStage<Stage18Home>("Stage18.Stage18Home");
  }
  void toFrame(int64_t f) { hl::step(static_cast<int>(f0 + f - hl::frame())); }
  void toPhaseTick(int k) { toFrame(33 + 3 * k); }
  std::shared_ptr<pf::DisplayObject> button(int column) { return stage18bot::Bot::buttonOf(column); }
  // A slap delivered on the next frame, released on the one after.
  void slap(int column) {
    botsupport::pressOn(button(column), 1);
    hl::step(1);
  }
  // A press on the pause button delivered on the next frame (stepped), released before the one after:
  // with multitouch off, a touch still held would keep the buttons from any other.
  void pausePress() {
    botsupport::pressOn(hl::findByName("pauseButton"), 9);
  }
  int shown(int column) {
    auto g = hl::findByName("mosquito" + std::to_string(column));
    if (!g) return -1;
    for (int k = 1; k <= 5; ++k)
      for (auto& o : hl::findAllByName("mos" + std::to_string(k)))
        if (o->parent() == g.get() && o->isVisible) return k;
    return 0;
  }
};

TEST_F(Stage18Test, PhasesOfAMosquitoWithBothApproachTimes300) {
  std::vector<double> v;
  addTurn(v);
  pf::random::script(v);
  auto s = start();
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  toFrame(32);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_FALSE(hl::findByName("mosquito1"));
  toFrame(33);
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_EQ(s->turn, 1);
  EXPECT_EQ(shown(1), 0);  // nothing of it shows before its first tick
  EXPECT_EQ(activeBuzzes(), 3);
  auto g2 = hl::findByName("mosquito2");
  EXPECT_FLOAT_EQ(g2->x, 160);
  EXPECT_FLOAT_EQ(g2->y, game::G.Y + 60);
  // Approach 1 on ticks 1 to 4, approach 2 on 5 to 7, landed 8 to 22, flying 23 to 27, escape on 28.
  const std::pair<int, int> table[] = {{1, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}, {22, 3}, {23, 4}, {27, 4}};
  for (auto [tick, picture] : table) {
    toPhaseTick(tick);
    EXPECT_EQ(shown(1), picture) << tick;
    EXPECT_EQ(s->mosquitoes[0]->isTouchOk, picture == 3) << tick;
  }
  auto fly = std::static_pointer_cast<pf::Sprite>(hl::findAllByName("mos4")[0]);
  EXPECT_FLOAT_EQ(fly->x, 10);
  EXPECT_FLOAT_EQ(fly->y, -15);
  EXPECT_FLOAT_EQ(fly->xScale, 0.4f);
  EXPECT_FLOAT_EQ(fly->yScale, 0.55f);
  EXPECT_TRUE(popups.fails.empty());
  toPhaseTick(28);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].stage, 18);
  EXPECT_EQ(popups.fails[0].value, 0);
  EXPECT_FALSE(hl::findByName("mosquito1"));  // the escaped one is removed
  EXPECT_EQ(activeBuzzes(), 0);
  EXPECT_FALSE(s->controlsAttached());
}

struct SlapCase {
  const char* name;
  std::vector<int> ticks;  // phase ticks after which column 1 is slapped
  bool lost;
};
class Stage18Slaps : public Stage18Test, public ::testing::WithParamInterface<SlapCase> {};

TEST_P(Stage18Slaps, OnlyALandedMosquitoIsSquashed) {
  const auto& c = GetParam();
  std::vector<double> v;
  addTurn(v);
  pf::random::script(v);
  auto s = start();
  for (int tick : c.ticks) {
    toPhaseTick(tick);
    slap(1);
  }
  EXPECT_EQ(popups.fails.size(), c.lost ? 1u : 0u) << c.name;
  if (!c.lost) {
    EXPECT_EQ(s->hits, 1);
    EXPECT_EQ(shown(1), 5);  // squashed
    EXPECT_EQ(activeBuzzes(), 2);
    EXPECT_NEAR(s->gameSum, 1000.0 / 30 + 1000.0 * (3 * (c.ticks[0] - 8)) / 30, 1e-6);
    hl::step(6);
    EXPECT_FALSE(hl::findByName("mosquito1"));  // removed 200 ms after the slap
  }
}

INSTANTIATE_TEST_SUITE_P(Stage18, Stage18Slaps,
                         ::testing::Values(SlapCase{"Approaching", {7}, true}, SlapCase{"AtLanding", {8}, false},
                                           SlapCase{"LateInTheLanding", {21}, false},
                                           SlapCase{"FlyingOff", {23}, true},
                                           SlapCase{"AlreadySquashed", {8, 12}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage18Test, TwoPausesInOneLandingLeaveBothOutOfTheReactionTime) {
  std::vector<double> v;
  addTurn(v);
  pf::random::script(v);
  auto s = start();
  toPhaseTick(8);  // landed on this frame
  hl::step(4);
  pausePress();  // paused after 5 landed frames
  slap(1);       // the popup's drop has not covered the buttons yet: ignored while paused
  EXPECT_EQ(s->hits, 0);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(17);
  EXPECT_EQ(shown(1), 3);
  popups.resume();
  hl::step(5);
  pausePress();  // 6 more landed frames
  hl::step(19);
  popups.resume();
  hl::step(2);
  ASSERT_EQ(popups.pauses.size(), 2u);
  ASSERT_FALSE(s->isPaused());
  ASSERT_TRUE(s->controlsAttached());
  slap(1);  // 3 more
  EXPECT_NEAR(s->gameSum, (5 + 6 + 3) * 1000.0 / 30, 1e-6);
  // The phases were held too: still landed 39 frames after the landing.
  EXPECT_EQ(shown(2), 3);
}

TEST_F(Stage18Test, ATurnClosesAtTheNextGameTickAndTheNextComesAfterTheGap) {
  std::vector<double> v;
  addTurn(v);
  addTurn(v, 2, 3);
  pf::random::script(v);
  auto s = start();
  toPhaseTick(8);
  slap(1);
  slap(2);
  auto p = hl::centreOf(button(3));
  hl::touch(1, "began", p.x, p.y);
  hl::step(1);  // the third squash, on frame 33 + 24 + 5
  EXPECT_EQ(s->hits, 3);
  EXPECT_FALSE(hl::findByName("turnMean"));
  hl::touch(1, "ended", p.x, p.y);
  // The game tick runs on frames 63, 93, …: the turn closes on 63.
  toFrame(63);
  EXPECT_EQ(s->hits, 0);
  auto mean = hl::findByName("turnMean");
  ASSERT_TRUE(mean);
  EXPECT_FLOAT_EQ(mean->x, 0);
  EXPECT_FLOAT_EQ(mean->y, 20);
  EXPECT_TRUE(hl::findByName("perfect")->isVisible);  // a mean of 66.7 ms
  // A slap in the gap would lose; the gap runs 21 frames.
  toFrame(83);
  EXPECT_EQ(s->turn, 1);
  toFrame(84);
  EXPECT_EQ(s->turn, 2);
  EXPECT_FALSE(hl::findByName("perfect")->isVisible);
  EXPECT_FALSE(mean->isVisible);
  EXPECT_EQ(s->turnSum, 0);
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
}

TEST_F(Stage18Test, ASlapInTheGapLosesAndNoTurnFollowsBehindTheFailPopup) {
  std::vector<double> v;
  addTurn(v);
  pf::random::script(v);
  auto s = start();
  toPhaseTick(8);
  slap(1);
  slap(2);
  slap(3);
  toFrame(70);
  slap(2);
  ASSERT_EQ(popups.fails.size(), 1u);
  hl::step(60);
  EXPECT_EQ(s->turn, 1);
  EXPECT_FALSE(hl::findByName("mosquito1"));
}

TEST_F(Stage18Test, AReplayInTheGapClearsTheRatingAndTheMeanAtOnce) {
  std::vector<double> v;
  addTurn(v);
  addTurn(v);
  pf::random::script(v);
  auto s = start();
  toPhaseTick(8);
  slap(1);
  slap(2);
  slap(3);
  toFrame(70);
  botsupport::pressOn(hl::findByName("replayButton"), 3);
  EXPECT_FALSE(hl::findByName("perfect")->isVisible);
  EXPECT_FALSE(hl::findByName("turnMean")->isVisible);
  EXPECT_EQ(s->turn, 0);
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_EQ(s->gameSum, 0);
  hl::step(40);
  EXPECT_EQ(s->turn, 1);
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage18Test, AnEscapeOnThePausePressFrameWaitsForThePauseAndItsReplayOnlyEndsThePause) {
  std::vector<double> v;
  addTurn(v);
  pf::random::script(v);
  auto s = start();
  toPhaseTick(28 - 1);
  hl::step(2);
  pausePress();  // delivered on the frame of phase tick 28, whose escape runs after it
  EXPECT_TRUE(s->hasEnded());
  EXPECT_TRUE(popups.fails.empty());  // held while the pause popup stands
  ASSERT_EQ(popups.pauses.size(), 1u);
  popups.replayFromPause();
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_FALSE(s->isPaused());
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);  // no new game
  hl::step(40);
  EXPECT_EQ(s->turn, 1);
  // The fail popup's Replay starts the new game.
  auto f = popups.fails.back();
  f.group->removeSelf();
  f.onReplay();
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  EXPECT_EQ(s->turn, 0);
}

TEST_F(Stage18Test, PausedBuzzesAndTheThemeResumeTogether) {
  std::vector<double> v;
  addTurn(v);
  pf::random::script(v);
  start();
  toPhaseTick(3);
  EXPECT_EQ(activeBuzzes(), 3);
  pausePress();
  hl::step(1);
  EXPECT_EQ(activeBuzzes(), 0);
  int buzzes = 0, theme = 0;
  for (int c = 1; c <= pf::audio::kChannels; ++c) {
    auto i = pf::audio::channelInfo(c);
    if (i.mode != pf::audio::ChannelMode::Paused) continue;
    buzzes += i.file == "Sound/Stage18/Mosquito1.mp3";
    theme += i.file == "Sound/global/themeMusic.mp3";
  }
  EXPECT_EQ(buzzes, 3);
  EXPECT_EQ(theme, 1);
  popups.resume();
  EXPECT_EQ(activeBuzzes(), 3);
}

}  // namespace
