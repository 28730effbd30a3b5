// Stage 16, who is at the door: the judgement of a press, the game clock and the stars; the scene's
// turns, its two clocks, pause and replay, and a bot that plays the twenty seconds at a chosen speed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/Stage16/Stage16Home.hpp"
#include "game/Stage16/rules.hpp"
#include "game/common.hpp"
#include "game/content.hpp"
#include "game/registry.hpp"
#include "platform/network.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "platform/system.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage16_bot.hpp"
#include "testkit/scoped_env.hpp"
#include "support/screenshots.hpp"

using namespace playtest;
using game::Stage16::Stage16Home;
namespace hl = pf::headless;

namespace rules = game::Stage16::rules;
using rules::Kind;

TEST(Stage16Rules, APressScoresOnTheOtherKindsSide) {
  struct Case {
    int random1, random2;
    bool leftScores;
  };
  // Boy visitor, boy left: the girl on the right scores. Girl visitor, girl left: the right (boy) scores.
  for (auto c : std::vector<Case>{{1, 1, false}, {1, 2, true}, {2, 1, true}, {2, 2, false}}) {
    Kind v = rules::visitor(c.random1);
    EXPECT_EQ(rules::scores(rules::leftKind(c.random2), v), c.leftScores) << c.random1 << c.random2;
    EXPECT_EQ(rules::scores(rules::rightKind(c.random2), v), !c.leftScores) << c.random1 << c.random2;
  }
}

TEST(Stage16Rules, GameClockWarnsAndRunsOutOnItsTicks) {
  struct Case {
    int start, warnTick, outTick;
  };
  for (auto c : std::vector<Case>{{rules::kFirstGameClock, 455, 649}, {rules::kReplayGameClock, 452, 646}}) {
    auto at = [&](int tick) { return c.start - rules::kGameStep * tick; };
    EXPECT_GE(at(c.warnTick - 1), rules::kWarnBelow);
    EXPECT_LT(at(c.warnTick), rules::kWarnBelow);
    EXPECT_GE(at(c.outTick - 1), 0);
    EXPECT_LT(at(c.outTick), 0);
  }
}

TEST(Stage16Rules, Stars) {
  struct Case {
    int points, stars;
  };
  for (auto c : std::vector<Case>{{0, 0}, {24, 0}, {25, 1}, {27, 1}, {28, 2}, {36, 4}, {37, 5}, {60, 5}})
    EXPECT_EQ(game::playScene::stars(16, c.points, game::stageFacts(16).bounds), c.stars) << c.points;
}

// --- the scene -------------------------------------------------------------------------------------

namespace {

class Stage16Test : public StageTest {
 protected:
  std::shared_ptr<Stage16Home> start() {
    return openStage<Stage16Home>("Stage16.Stage16Home");
  }
  static bool shown(const std::string& n) { return hl::findByName(n)->visibleInEffect(); }
  // Ready tick k runs on frame f0 + 3k.
  void toReadyTick(int k) { hl::step(static_cast<int>(f0 + 3 * k - hl::frame())); }
  static void press(const std::string& button) { stage16bot::Bot::press(button); }
};

}  // namespace

TEST_F(Stage16Test, LeadInThenTurnsJudgedOnTheBeganPhase) {
  pf::random::script({1, 2, 2, 2, 1, 1});  // boy visitor, girl left; girl visitor, girl left; boy, boy left
  auto s = start();
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  EXPECT_FALSE(shown("btnLeft"));
  EXPECT_TRUE(shown("doorClose"));
  toReadyTick(2);
  EXPECT_FALSE(shown("go"));
  toReadyTick(3);  // count 700, below 800
  EXPECT_TRUE(shown("go"));
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  toReadyTick(10);
  EXPECT_FALSE(shown("doorOpen"));
  toReadyTick(11);
  EXPECT_FALSE(shown("go"));
  EXPECT_TRUE(shown("doorOpen"));
  EXPECT_TRUE(shown("boyVisitor"));
  EXPECT_TRUE(shown("girlLeft"));
  EXPECT_TRUE(shown("boyRight"));
  EXPECT_TRUE(shown("pts"));
  EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "20:00");
  EXPECT_EQ(plays("Sound/Stage16/doorOpen.mp3"), 1);
  EXPECT_EQ(s->state, game::ReadyState::Play);
  // The girl on the left scores against a boy; the judgement comes as the touch begins.
  auto left = hl::findByName("btnLeft");
  auto p = hl::centreOf(left);
  int vib = pf::system::record().vibrations;
  hl::touch(3, "began", p.x, p.y);
  hl::step(1);
  EXPECT_EQ(s->points, 1);
  EXPECT_FLOAT_EQ(left->width, 90 * 0.86f);
  EXPECT_TRUE(shown("doorClose"));
  EXPECT_FALSE(shown("boyVisitor"));
  EXPECT_TRUE(shown("girlLeft"));  // the figures and buttons stay
  int clock = s->playClock;
  hl::step(14);
  EXPECT_EQ(s->playClock, clock);  // held with the door closed
  hl::touch(3, "ended", p.x, p.y);
  press("btnRight");  // not judged between turns
  hl::step(1);
  EXPECT_FLOAT_EQ(left->width, 90);
  EXPECT_EQ(pf::system::record().vibrations, vib + 4);
  EXPECT_EQ(s->points, 1);
  EXPECT_TRUE(popups.fails.empty());
  // 500 ms after the press: a girl visitor, the girl on the left: the right (boy) scores.
  EXPECT_TRUE(shown("doorOpen"));
  EXPECT_TRUE(shown("girlVisitor"));
  hl::step(1);
  EXPECT_EQ(s->playClock, clock - 31);
  press("btnRight");
  hl::step(1);
  EXPECT_EQ(s->points, 2);
  hl::step(15);
  // A boy visitor, the boy on the left: the left loses; the door shuts in front, the popup 300 ms later.
  ASSERT_TRUE(shown("boyVisitor"));
  press("btnLeft");
  hl::step(1);
  EXPECT_TRUE(shown("doorClose"));
  EXPECT_GT(hl::zIndex(*hl::findByName("doorClose")), hl::zIndex(*hl::findByName("boyVisitor")));
  EXPECT_FALSE(s->controlsAttached());
  hl::step(8);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(1);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 2);
  EXPECT_EQ(popups.fails[0].stage, 16);
}

TEST_F(Stage16Test, TheTurnClockLosesOnItsTwentyFirstTick) {
  for (int pressOnTwentieth = 1; pressOnTwentieth >= 0; --pressOnTwentieth) {
    popups.fails.clear();
    auto s = start();
    toReadyTick(11);
    ASSERT_TRUE(shown("doorOpen"));
    int64_t opened = hl::frame();
    hl::step(3 * 20);  // the turn clock's 20th tick: count 0
    EXPECT_EQ(s->turnClock, 0);
    if (pressOnTwentieth) {
      press(stage16bot::Bot{}.choice());
      hl::step(1);
      EXPECT_EQ(s->points, 1);
      pf::scene::gotoScene("Home.Home");
      hl::step(2);
      continue;
    }
    hl::step(3);  // the 21st: lost
    EXPECT_EQ(hl::frame() - opened, 63);
    EXPECT_TRUE(shown("doorClose"));
    hl::step(9);
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].value, 0);
  }
}

TEST_F(Stage16Test, TheGameClockWarnsAndEndsOnItsTicksFirstGameThenReplay) {
  auto s = start();
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game == 0 ? "first game" : "after a replay");
    int start = game == 0 ? 20100 : 20000, warn = game == 0 ? 455 : 452, out = game == 0 ? 649 : 646;
    auto timer = std::static_pointer_cast<pf::Text>(hl::findByName("timer"));
    int ticks = 0, last = start, redAt = -1;
    stage16bot::Bot bot{5};
    int64_t outFrame = -1;
    // Count the game clock's ticks while the bot plays; the clock moves only with the door open.
    std::function<bool()> done = [&] {
      if (s->playClock != last && s->state == game::ReadyState::Play) {
        ++ticks;
        last = s->playClock;
        if (redAt < 0 && timer->color.g == 0) redAt = ticks;
        if (s->playClock < 0 && outFrame < 0) outFrame = hl::frame();
      }
      return !popups.wins.empty();
    };
    bot.play(done);
    ASSERT_EQ(popups.wins.size(), static_cast<size_t>(1));
    EXPECT_EQ(redAt, warn);
    EXPECT_EQ(ticks, out);
    EXPECT_EQ(start - 31 * warn, game == 0 ? 5995 : 5988);
    EXPECT_EQ(hl::frame() - outFrame, 9);
    EXPECT_EQ(popups.wins[0].value, s->points);
    EXPECT_EQ(plays("Sound/global/timer-stop.mp3"), 1);
    EXPECT_EQ(plays("Sound/global/timerout.mp3"), 0);
    EXPECT_TRUE(shown("doorOpen"));  // the last visitor stays in the open door
    // With n points the game lasted the clock's open time plus n × 15 frames of closed door.
    popups.replayFromWin();
    popups.wins.clear();
    pf::audio::clearRecorded();
    EXPECT_FLOAT_EQ(timer->color.g, 1);
    EXPECT_FALSE(timer->isVisible);
  }
}

TEST_F(Stage16Test, APauseBetweenTurnsHoldsTheDelayAndKeepsTheGameClockHeld) {
  pf::random::script({1, 2, 1, 2});
  auto s = start();
  toReadyTick(11);
  hl::step(5);
  press("btnLeft");  // the girl on the left: scores
  hl::step(1);
  ASSERT_EQ(s->points, 1);
  hl::step(4);
  int clock = s->playClock;
  hl::tapObject(hl::findByName("pauseButton"));
  hl::step(60);
  EXPECT_FALSE(shown("doorOpen"));
  popups.resume();
  EXPECT_FALSE(s->controlsAttached());  // no turn open: the controls wait for it
  EXPECT_EQ(s->playClock, clock);
  // The rest of the 500 ms delay runs, then the turn opens and the clock runs again.
  ASSERT_TRUE(hl::runUntil([&] { return shown("doorOpen"); }, 15));
  EXPECT_EQ(s->playClock, clock);
  EXPECT_TRUE(s->controlsAttached());
  hl::step(2);
  EXPECT_EQ(s->playClock, clock - 2 * 31);
}

TEST_F(Stage16Test, APauseInAnOpenTurnHoldsBothClocksAndOneBeforeThePopupGivesNoInputBack) {
  pf::random::script({1, 2, 1, 1});
  auto s = start();
  toReadyTick(11);
  hl::step(20);
  int clock = s->playClock;
  hl::tapObject(hl::findByName("pauseButton"));
  int turn = s->turnClock, held = s->playClock;
  EXPECT_LE(clock - held, 2 * 31);  // the frames of the tap before the pause function
  hl::step(90);
  EXPECT_EQ(s->turnClock, turn);
  EXPECT_EQ(s->playClock, held);
  popups.resume();
  EXPECT_TRUE(s->controlsAttached());
  hl::step(3);
  EXPECT_LT(s->playClock, held);
  press("btnLeft");
  hl::step(16);
  // Boy visitor, boy left: a wrong press; pause in the 300 ms before the fail popup.
  press("btnLeft");
  hl::step(1);
  hl::tapObject(hl::findByName("pauseButton"));
  hl::step(60);
  EXPECT_TRUE(popups.fails.empty());
  popups.resume();
  EXPECT_FALSE(s->controlsAttached());
  ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 10));
  EXPECT_EQ(popups.fails[0].value, 1);
}

TEST_F(Stage16Test, AReplayDuringADelayLeavesNothingOfTheOldGame) {
  pf::random::script({1, 2, 1, 2, 1, 2});
  auto s = start();
  toReadyTick(11);
  hl::step(17);
  press("btnLeft");
  hl::step(2);  // in the 500 ms before the next turn
  hl::tapObject(hl::findByName("replayButton"));
  int64_t replayed = hl::frame() - 1;
  EXPECT_EQ(s->points, 0);
  EXPECT_FALSE(shown("doorOpen"));
  EXPECT_FALSE(shown("btnLeft"));
  EXPECT_TRUE(shown("girlLeft"));  // the last turn's figures stay through the replayed lead-in
  EXPECT_FALSE(shown("pts"));
  hl::step(20);
  EXPECT_FALSE(shown("doorOpen"));
  ASSERT_TRUE(hl::runUntil([&] { return shown("doorOpen"); }, 40));
  EXPECT_EQ(hl::frame() - replayed, 33);
  EXPECT_EQ(s->playClock, 20000);
  hl::step(200);
  EXPECT_TRUE(popups.wins.empty());
}

namespace {
struct BotCase {
  int framesAfterOpen, points, stars;
};
}  // namespace
class Stage16Bot : public Stage16Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(Stage16Bot, PlaysTheTwentySeconds) {
  auto c = GetParam();
  pf::random::seed(16);
  auto s = start();
  stage16bot::Bot{c.framesAfterOpen}.play([&] { return !popups.wins.empty() || !popups.fails.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, c.points);
  EXPECT_EQ(popups.wins[0].stars, c.stars);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{25, 28, 31, 34, 37}));
}

INSTANTIATE_TEST_SUITE_P(Stage16, Stage16Bot,
                         ::testing::Values(BotCase{5, 162, 5}, BotCase{17, 40, 5}, BotCase{27, 24, 0},
                                           BotCase{40, 16, 0}),
                         [](const ::testing::TestParamInfo<BotCase>& i) { return "FramesAfterOpen" + std::to_string(i.param.framesAfterOpen) + "Stars" + std::to_string(i.param.stars); });

TEST_F(Stage16Test, BotLosesByAWrongPressAndByTheTurnClock) {
  for (auto style : {stage16bot::Bot::Style::SameKind, stage16bot::Bot::Style::NeverPress}) {
    popups.fails.clear();
    pf::random::seed(16);
    start();
    stage16bot::Bot bot;
    bot.style = style;
    bot.play([&] { return !popups.fails.empty(); }, 400);
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].value, 0);
    EXPECT_EQ(hl::frame() - f0, style == stage16bot::Bot::Style::NeverPress ? 33 + 63 + 9 : 33 + 3 + 9);
    pf::scene::gotoScene("Home.Home");
    hl::step(2);
  }
}

namespace {
class Stage16Shots : public playtest::WithRealPopups<Stage16Test> {
 protected:
  Stage16Shots() : WithRealPopups("stage16-device") {}
};
}  // namespace

TEST_F(Stage16Shots, MidGame) {
  pf::random::seed(7);
  auto s = start();
  stage16bot::Bot bot{12};
  bool shot = false;
  bot.play([&] {
    if (!shot && s->points == 5 && s->turnOpen) {
      shot = true;
      testsupport::checkScreenshot("stage16_midgame", 360, 640);
    }
    return shot || s->hasEnded();
  });
  EXPECT_TRUE(shot);
}
