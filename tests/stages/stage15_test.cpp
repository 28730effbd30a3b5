// Stage 15, like or dislike: round limits, the round clock, ratings and the value; the scene's round
// timeline, losses, pause and replay, and a bot that wins ten rounds at a chosen speed.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage15/Stage15Home.hpp"
#include "game/Stage15/rules.hpp"
#include "game/common.hpp"
#include "game/content.hpp"
#include "game/registry.hpp"
#include "platform/network.hpp"
#include "platform/random.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage15_bot.hpp"
#include "testkit/scoped_env.hpp"
#include "support/screenshots.hpp"

using namespace playtest;
using game::Stage15::PressState;
using game::Stage15::Stage15Home;
namespace hl = pf::headless;

namespace ld = game::Stage15::rules;
using ld::Rating;

TEST(Stage15Rules, RoundClockRunsOutOnItsTick) {
  using game::playScene::clockText;
  EXPECT_EQ(ld::roundLimit(1), 2100);
  EXPECT_EQ(ld::roundLimit(10), 1200);
  EXPECT_EQ(clockText(2100 - ld::kClockStep), "01:98");
  // L = 2100: the 17th tick leaves 9 ("00:1"), the 18th falls below 0; L = 1200: 9th 93 ("00:9"), 10th.
  EXPECT_EQ(clockText(2100 - 17 * ld::kClockStep), "00:1");
  EXPECT_LT(2100 - 18 * ld::kClockStep, 0);
  EXPECT_EQ(clockText(1200 - 9 * ld::kClockStep), "00:9");
  EXPECT_LT(1200 - 10 * ld::kClockStep, 0);
}

TEST(Stage15Rules, RatingBoundsAreExact) {
  struct Case {
    double t;
    int limit;
    Rating r;
  };
  for (auto c : std::vector<Case>{{839.99, 2100, Rating::Perfect},
                                  {840, 2100, Rating::Good},
                                  {1259.9, 2100, Rating::Good},
                                  {1260, 2100, Rating::Ok},
                                  {479, 1200, Rating::Perfect},
                                  {480, 1200, Rating::Good},
                                  {720, 1200, Rating::Ok}})
    EXPECT_EQ(ld::rate(c.t, c.limit), c.r) << c.t << " of " << c.limit;
}

TEST(Stage15Rules, ValueIsTheMeanRoundedDownAndItsStars) {
  struct Case {
    double sum;
    int value, stars;
  };
  for (auto c : std::vector<Case>{{7009, 700, 5}, {7010, 701, 4}, {8209.9, 820, 1}, {8210, 821, 0}, {7909, 790, 2}}) {
    std::vector<double> times(10, c.sum / 10);
    int v = ld::value(times);
    EXPECT_EQ(v, c.value) << c.sum;
    EXPECT_EQ(game::playScene::stars(15, v, game::stageFacts(15).bounds), c.stars) << c.sum;
  }
}

// --- the scene -------------------------------------------------------------------------------------

namespace {

class Stage15Test : public StageTest {
 protected:
  std::shared_ptr<Stage15Home> start() { return open<Stage15Home>("Stage15.Stage15Home"); }
  static std::shared_ptr<pf::DisplayObject> obj(const std::string& n) { return hl::findByName(n); }
  // Steps until the hand's slide has begun (the round clock runs); false when it did not come.
  bool toSlide(const std::shared_ptr<Stage15Home>& s, int maxFrames = 400) {
    return hl::runUntil([&] { return pf::timer::isLive(s->roundTimer); }, maxFrames);
  }
  bool toOpen(const std::shared_ptr<Stage15Home>& s, int maxFrames = 400) {
    return hl::runUntil([&] { return s->pressState == PressState::Open; }, maxFrames);
  }
  static void press(const std::string& button) { stage15bot::Bot::press(button); }
};

}  // namespace

TEST_F(Stage15Test, ARoundSwingsSlidesAndOpensThenTheRightButtonAnswers) {
  pf::random::script({1, 2, 2, 2});  // picture 1; round 2: the buttons swapped, two cycles, picture 2
  auto s = start();
  int64_t f0 = hl::frame();
  EXPECT_TRUE(obj("goImage")->isVisible);
  EXPECT_FALSE(obj("hand")->isVisible);
  ASSERT_TRUE(hl::runUntil([&] { return obj("picture1")->isVisible; }, 60));
  EXPECT_FALSE(obj("goImage")->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_EQ(s->pressState, PressState::Closed);
  auto hand = obj("hand");
  EXPECT_TRUE(hand->isVisible);
  EXPECT_FLOAT_EQ(hand->anchorX, 0);
  EXPECT_FLOAT_EQ(hand->anchorY, 1);
  EXPECT_GT(hl::zIndex(*hand), hl::zIndex(*obj("picture1")));
  int64_t swingFrame = hl::frame();
  EXPECT_GE(swingFrame - f0, 33);  // the lead-in's 11th tick, 1.1 s
  EXPECT_LE(swingFrame - f0, 34);
  // One cycle of 2 s, then the slide of 100 ms, the reaction start and the round clock on its last frame.
  ASSERT_TRUE(toSlide(s));
  EXPECT_EQ(hl::frame() - swingFrame, 60);
  EXPECT_DOUBLE_EQ(s->reactionStart, hl::timeMs());
  double start = s->reactionStart;
  ASSERT_TRUE(toOpen(s));
  EXPECT_FLOAT_EQ(hand->x, -160);
  hl::step(1);
  EXPECT_EQ(hl::info(*obj("timer")).text, "01:98");
  // The wrong button: nothing; the right one answers with the time since the slide began.
  press("likeButton");
  hl::step(1);
  EXPECT_EQ(s->pressState, PressState::Open);
  EXPECT_TRUE(pf::timer::isLive(s->roundTimer));
  hl::step(3);
  press("dislikeButton");
  hl::step(1);
  EXPECT_EQ(s->pressState, PressState::Answered);
  ASSERT_EQ(s->reactionTimes.size(), 1u);
  EXPECT_DOUBLE_EQ(s->reactionTimes[0], hl::timeMs() - start);
  EXPECT_NEAR(s->reactionTimes[0], 300, 1e-9);  // 9 frames from the slide's start, the slide included
  EXPECT_TRUE(obj("perfect")->isVisible);  // 300 ms of 2100
  EXPECT_FALSE(pf::timer::isLive(s->roundTimer));
  press("dislikeButton");  // answered: nothing more
  hl::step(1);
  EXPECT_EQ(s->reactionTimes.size(), 1u);
  EXPECT_TRUE(popups.fails.empty());
  // 1.1 s after the press: round 2, L 2000, the buttons swapped, the hand back.
  int64_t pressed = hl::frame() - 1;  // the frame the answer came in
  ASSERT_TRUE(hl::runUntil([&] { return s->round == 2; }, 60));
  EXPECT_EQ(hl::frame() - pressed, 33);
  EXPECT_EQ(s->limit, 2000);
  EXPECT_FALSE(obj("perfect")->isVisible);
  EXPECT_FLOAT_EQ(obj("likeButton")->x, 80);
  EXPECT_FLOAT_EQ(obj("dislikeButton")->x, 240);
  EXPECT_FLOAT_EQ(hand->x, 160);
}

TEST_F(Stage15Test, APressBeforeTheHandIsGoneLoses) {
  for (int atSlide = 0; atSlide <= 1; ++atSlide) {
    SCOPED_TRACE(atSlide ? "during the slide" : "during the swings");
    popups.fails.clear();
    auto s = start();
    if (atSlide) {
      ASSERT_TRUE(toSlide(s));
    } else {
      ASSERT_TRUE(hl::runUntil([&] { return stage15bot::Bot::shownPicture() != 0; }, 60));
    }
    press(stage15bot::Bot::shownPicture() == 1 ? "dislikeButton" : "likeButton");
    hl::step(1);
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].value, 0);
    EXPECT_EQ(popups.fails[0].stage, 15);
    EXPECT_FALSE(s->controlsAttached());
    hl::step(100);
    EXPECT_EQ(popups.fails.size(), 1u);
    pf::scene::gotoScene("Home.Home");
    hl::step(2);
  }
}

TEST_F(Stage15Test, TheRoundClockRunsOutOnItsEighteenthTick) {
  auto s = start();
  ASSERT_TRUE(toSlide(s));
  int64_t slide = hl::frame();
  hl::step(3 * 17);
  EXPECT_EQ(hl::info(*obj("timer")).text, "00:1");
  EXPECT_TRUE(popups.fails.empty());
  hl::step(3);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(hl::frame() - slide, 54);
  EXPECT_FALSE(obj("timer")->isVisible);
  EXPECT_FALSE(obj("bgroundTime")->isVisible);
  // The game ended with the press state open: a replay starts closed again.
  EXPECT_EQ(s->pressState, PressState::Open);
  popups.fails.back().group->removeSelf();
  popups.fails.back().onReplay();
  EXPECT_EQ(s->pressState, PressState::Closed);
  EXPECT_EQ(s->round, 1);
}

TEST_F(Stage15Test, APauseWhileWaitingStartsTheRoundOverAndPressesWhilePausedDoNothing) {
  pf::random::script({2, 3, 1});  // picture 2; after the resume three cycles and picture 1
  auto s = start();
  ASSERT_TRUE(toOpen(s));
  hl::step(10);
  // The pause press and, in its frame, a press on a button: ignored, the game paused.
  hl::touch(8, "began", 25, 100);
  hl::touch(8, "ended", 25, 100);
  press("likeButton");
  hl::step(1);
  EXPECT_TRUE(s->isPaused());
  EXPECT_EQ(s->pressState, PressState::Open);
  EXPECT_TRUE(s->reactionTimes.empty());
  hl::step(40);
  EXPECT_FALSE(obj("picture2")->isVisible);
  EXPECT_FALSE(obj("timer")->isVisible);
  EXPECT_FALSE(pf::timer::isLive(s->roundTimer));
  popups.resume();
  EXPECT_EQ(s->pressState, PressState::Closed);
  EXPECT_EQ(s->roundClock, 2100);
  int64_t resumed = hl::frame();
  ASSERT_TRUE(toSlide(s));
  EXPECT_EQ(hl::frame() - resumed, 3 * 60);  // three cycles
  EXPECT_TRUE(obj("picture1")->isVisible);
  EXPECT_EQ(s->round, 1);
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
}

TEST_F(Stage15Test, APauseDuringTheLeadInAndOneDuringTheAdvance) {
  pf::random::script({2, 1, 1, 1, 1});
  auto s = start();
  hl::step(16);
  hl::tapObject(obj("pauseButton"));
  hl::step(30);
  EXPECT_FALSE(s->controlsAttached());
  popups.resume();
  EXPECT_FALSE(obj("goImage")->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  // Round 1 after a pause takes a drawn cycle count (2 here); then picture 1.
  ASSERT_TRUE(toSlide(s));
  ASSERT_TRUE(toOpen(s));
  press("dislikeButton");
  hl::step(10);
  ASSERT_TRUE(s->advancePending());
  hl::step(6);
  hl::tapObject(obj("pauseButton"));
  hl::step(60);
  EXPECT_EQ(s->round, 1);  // nothing of the advance under the popup
  EXPECT_FALSE(obj("hand")->rotation != 0);
  popups.resume();
  ASSERT_TRUE(hl::runUntil([&] { return s->round == 2; }, 40));
  // One swing sequence of round 2 (one cycle, picture 1), and round 1 counted once.
  EXPECT_EQ(s->reactionTimes.size(), 1u);
  ASSERT_TRUE(toSlide(s));
  ASSERT_TRUE(toOpen(s));
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
  press("dislikeButton");
  hl::step(1);
  EXPECT_EQ(s->reactionTimes.size(), 2u);
  EXPECT_EQ(pf::transition::count(s->owner()), 0);
}

TEST_F(Stage15Test, AReplayKeepsTheButtonPlaces) {
  pf::random::script({1, 2, 1, 1, 1});  // picture 1; round 2: swapped, one cycle, picture 1; after the replay
  auto s = start();
  ASSERT_TRUE(toOpen(s));
  press("dislikeButton");
  ASSERT_TRUE(hl::runUntil([&] { return s->round == 2; }, 60));
  ASSERT_FLOAT_EQ(obj("dislikeButton")->x, 240);
  hl::step(20);
  hl::tapObject(obj("replayButton"));
  EXPECT_EQ(s->round, 1);
  EXPECT_EQ(s->limit, 2100);
  EXPECT_FLOAT_EQ(obj("dislikeButton")->x, 240);
  EXPECT_TRUE(obj("goImage")->isVisible);
  EXPECT_TRUE(obj("hand")->isVisible);  // never hidden once it has swung
}

namespace {
struct BotCase {
  int framesAfterSlide, value, stars;
};
}  // namespace
class Stage15Bot : public Stage15Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(Stage15Bot, WinsTenRounds) {
  auto c = GetParam();
  pf::random::seed(15);
  auto s = start();
  stage15bot::Bot{c.framesAfterSlide}.play([&] { return !popups.wins.empty() || !popups.fails.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 15);
  EXPECT_EQ(popups.wins[0].value, c.value);
  EXPECT_EQ(popups.wins[0].stars, c.stars);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{820, 790, 760, 730, 700}));
}

INSTANTIATE_TEST_SUITE_P(Stage15, Stage15Bot,
                         ::testing::Values(BotCase{4, 166, 5}, BotCase{20, 700, 5}, BotCase{21, 733, 3},
                                           BotCase{25, 866, 0}),
                         [](const ::testing::TestParamInfo<BotCase>& i) { return "FramesAfterSlide" + std::to_string(i.param.framesAfterSlide) + "Stars" + std::to_string(i.param.stars); });

TEST_F(Stage15Test, BotLosesByAPressWhileClosedAndByTheRoundClock) {
  for (auto style : {stage15bot::Bot::Style::PressWhileSwinging, stage15bot::Bot::Style::NeverPress}) {
    popups.fails.clear();
    pf::random::seed(15);
    auto s = start();
    int64_t f0 = hl::frame();
    stage15bot::Bot bot;
    bot.style = style;
    bot.play([&] { return !popups.fails.empty(); }, 400);
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].value, 0);
    // Swinging from frame 34: the first press loses there; the slide begins as the cycle's last frame
    // ends, and the clock runs out 18 ticks after.
    EXPECT_EQ(hl::frame() - f0, style == stage15bot::Bot::Style::NeverPress ? 33 + 60 + 54 : 35);
    pf::scene::gotoScene("Home.Home");
    hl::step(2);
  }
}

namespace {
class Stage15Shots : public playtest::WithRealPopups<Stage15Test> {
 protected:
  Stage15Shots() : WithRealPopups("stage15-device") {}
};
}  // namespace

TEST_F(Stage15Shots, MidSwingAndAnAnsweredRound) {
  pf::random::seed(5);
  auto s = start();
  // Mid-swing in round 1, then the answered round with its rating.
  ASSERT_TRUE(hl::runUntil([&] { return stage15bot::Bot::shownPicture() != 0; }, 60));
  hl::step(10);
  testsupport::checkScreenshot("stage15_swing", 360, 640);
  ASSERT_TRUE(toOpen(s));
  press(stage15bot::Bot::shownPicture() == 1 ? "dislikeButton" : "likeButton");
  hl::step(2);
  testsupport::checkScreenshot("stage15_answered", 360, 640);
}
