// Stage 1, hammer the alarm clock: its timeline, its point rules and a bot that plays it to each star
// count by reading the display tree.
#include <algorithm>
#include <cmath>

#include "game/Stage1/Stage1Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "platform/system.hpp"
#include "stages/bot_support.hpp"
#include "stages/play_support.hpp"
#include "stages/stage1_bot.hpp"

using namespace playtest;
using game::Stage1::Stage1Home;
namespace hl = pf::headless;

namespace {

class Stage1Test : public StageTest {
 protected:
  // Opens the scene; game tick k then runs on frame f0 + k.
  std::shared_ptr<Stage1Home> start() {
    return openStage<Stage1Home>("Stage1.Stage1Home");
  }
  void toTick(int k) { hl::step(static_cast<int>(f0 + k - hl::frame())); }
  std::shared_ptr<pf::DisplayObject> hammer(const std::string& id) { return hl::findByName(id + "Hammer"); }
  // A touch on a hammer, delivered before the next tick runs; released one frame later.
  void hit(const std::string& id) {
    auto h = hammer(id);
    botsupport::pressOn(h, 7);
  }
  static std::string other(const std::string& id) { return id == "red" ? "green" : "red"; }
  std::string text() { return hl::info(*hl::findByName("timer")).text; }
};

}  // namespace

TEST_F(Stage1Test, TimelineFromGoToTheWinPopup) {
  auto s = start();
  auto go = hl::findByName("goImage");
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  toTick(3);
  EXPECT_FALSE(go->isVisible);
  toTick(4);
  EXPECT_EQ(s->count, 20976);
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  toTick(35);
  EXPECT_TRUE(go->isVisible);
  EXPECT_FALSE(s->watch);
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  toTick(36);
  EXPECT_FALSE(go->isVisible);
  EXPECT_TRUE(hl::findByName("timer")->isVisible);
  EXPECT_TRUE(hl::findByFile("Images/gui/bgroundTime.png")->isVisible);
  EXPECT_EQ(text(), "19:98");
  ASSERT_TRUE(s->watch);
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_FLOAT_EQ(s->watch->xScale, 0.6f);
  toTick(680);
  EXPECT_EQ(s->count, 20);
  EXPECT_EQ(text(), "00:2");
  EXPECT_TRUE(popups.wins.empty());
  toTick(681);
  EXPECT_EQ(text(), "00:00");
  EXPECT_EQ(plays("Sound/global/timer-stop.mp3"), 1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 1);
  EXPECT_EQ(popups.wins[0].value, 0);
  EXPECT_EQ(popups.wins[0].stars, 0);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{24, 28, 32, 36, 40}));
  EXPECT_FALSE(s->watch);  // an alarm clock standing at the end goes without penalty
  EXPECT_EQ(pf::audio::channelInfo(1).mode, pf::audio::ChannelMode::Free);  // all sound stopped
  hl::step(100);
  EXPECT_EQ(popups.wins.size(), 1u);
}

TEST_F(Stage1Test, TheLastFiveSecondsWarn) {
  auto s = start();
  auto timer = std::static_pointer_cast<pf::Text>(hl::findByName("timer"));
  toTick(519);  // count 5011
  EXPECT_FLOAT_EQ(timer->color.g, 1);
  toTick(520);  // 4980: the first warning tick
  EXPECT_FLOAT_EQ(timer->color.g, 0);
  EXPECT_FLOAT_EQ(timer->color.r, 1);
  std::string seen;
  for (int k = 520; k <= 536; ++k) {
    toTick(k);
    seen += timer->isVisible ? '#' : '.';
  }
  EXPECT_EQ(seen, "###....####....##");
  toTick(540);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", f0 + 520, f0 + 528), 0);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", f0 + 529, f0 + 529), 1);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", f0 + 530, f0 + 538), 0);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", f0 + 539, f0 + 539), 1);
  // Replay: the text white again, the counters from 0.
  s->onReplayButtonTap();
  EXPECT_FLOAT_EQ(timer->color.g, 1);
  EXPECT_FALSE(timer->isVisible);
}

TEST_F(Stage1Test, AnswerWindowTimeOutAndTheCellRule) {
  auto s = start();
  toTick(36);
  ASSERT_TRUE(s->watch);
  auto first = *s->previousCell;
  // The hammers answer up to the 29th tick after the placement; on the 30th they stop.
  toTick(36 + 29);
  EXPECT_TRUE(s->controlsAttached());
  toTick(36 + 30);
  EXPECT_FALSE(s->controlsAttached());
  // Ticks 30 to 32: the alarm clock still shows, a touch does nothing at all.
  int vib = pf::system::record().vibrations;
  hit(other(s->watchId));
  EXPECT_EQ(s->penalty, 1);
  EXPECT_FLOAT_EQ(hammer(other(s->watchId))->width, 90);
  EXPECT_EQ(pf::system::record().vibrations, vib);
  EXPECT_EQ(plays("Sound/Stage1/click.mp3"), 0);
  toTick(36 + 32);
  EXPECT_TRUE(s->watch);
  toTick(36 + 33);
  EXPECT_FALSE(s->watch);  // timed out, at 0 points without cost
  EXPECT_EQ(s->points, 0);
  toTick(36 + 38);
  EXPECT_FALSE(s->watch);
  toTick(36 + 39);  // the sixth tick of the wait
  ASSERT_TRUE(s->watch);
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_NE(*s->previousCell, first);
}

TEST_F(Stage1Test, ANewAlarmClockNeverTakesThePreviousCellAlsoAfterAReplay) {
  // Column, row pairs: the first cell, then the same cell drawn again before another.
  pf::random::script({2, 3, 2, 3, 2, 3, 1, 3});
  auto s = start();
  toTick(36);
  EXPECT_EQ(*s->previousCell, std::make_pair(160.0f, 280.0f));
  EXPECT_EQ(s->watchId, "yellow");
  hl::step(16);  // the replay button's 500 ms since the last button touch
  s->onReplayButtonTap();
  f0 = hl::frame();
  toTick(36);
  EXPECT_EQ(*s->previousCell, std::make_pair(50.0f, 280.0f));  // same row, other column
  EXPECT_EQ(s->watchId, "red");
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
}

struct PenaltyCase {
  const char* name;
  int startPoints;
  std::vector<char> script;  // 'w' wrong hammer, 'h' hit, 't' wait for the time-out
  int points;
};

class Stage1Penalties : public Stage1Test, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(Stage1Penalties, PointRules) {
  const auto& c = GetParam();
  auto s = start();
  toTick(36);
  // Earn the starting points with quick hits.
  for (int i = 0; i < c.startPoints; ++i) {
    ASSERT_TRUE(hl::runUntil([&] { return s->watch != nullptr; }, 20));
    hit(s->watchId);
  }
  ASSERT_TRUE(hl::runUntil([&] { return s->watch != nullptr; }, 20));
  ASSERT_EQ(s->points, c.startPoints);
  for (char step : c.script) {
    if (step == 'w') hit(other(s->watch ? s->watchId : "yellow"));
    if (step == 'h') hit(s->watchId);
    if (step == 't') {
      ASSERT_TRUE(hl::runUntil([&] { return s->watch != nullptr; }, 20));
      auto w = s->watch;
      ASSERT_TRUE(hl::runUntil([&] { return s->watch != w; }, 40));
    }
    hl::step(1);
  }
  EXPECT_EQ(s->points, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Stage1, Stage1Penalties,
    ::testing::Values(PenaltyCase{"TwoWrongTapsCostOne", 3, {'w', 'w'}, 2},
                      PenaltyCase{"WrongThenHitLeavesThePoints", 3, {'w', 'h'}, 3},
                      PenaltyCase{"WrongThenTimeOutCostsOne", 3, {'w', 't'}, 2},
                      PenaltyCase{"TimeOutCostsOne", 3, {'t'}, 2},
                      PenaltyCase{"AtZeroAWrongTapUsesUpThePenalty", 0, {'w', 't'}, 0},
                      PenaltyCase{"AtZeroThenAHitThenTheTimeOutOfTheNext", 0, {'w', 'h', 't'}, 0},
                      PenaltyCase{"ATapDuringTheWaitAfterAHitCostsOne", 2, {'h', 'w'}, 2},
                      PenaltyCase{"ATapDuringTheWaitAfterACostlyTapIsFree", 2, {'w', 'h', 'w'}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage1Test, HammersVibrateShrinkAndClickAndTheHitShowsACrack) {
  auto s = start();
  toTick(36);
  auto id = s->watchId;
  auto h = hammer(id);
  auto p = hl::centreOf(h);
  hl::touch(3, "began", p.x, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(h->width, 90 * 0.86f);
  EXPECT_EQ(pf::system::record().vibrations, 1);
  EXPECT_EQ(plays("Sound/Stage1/click.mp3"), 1);
  EXPECT_EQ(s->points, 1);
  auto crack = hl::findByFile("Images/Stage1/crack.png");
  ASSERT_TRUE(crack);
  EXPECT_FLOAT_EQ(crack->width, 180);
  auto digits = hl::visibleByFile("Images/gui/1.png");
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_FLOAT_EQ(hl::info(*digits[0]).position.x, game::G.W - 66);
  EXPECT_FLOAT_EQ(hl::info(*digits[0]).position.y, 60);
  EXPECT_TRUE(hl::findByFile("Images/gui/pts.png")->isVisible);
  hl::touch(3, "ended", p.x, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(h->width, 90);
  hl::step(6);
  EXPECT_FALSE(hl::findByFile("Images/Stage1/crack.png"));  // gone after 200 ms
}

TEST_F(Stage1Test, APauseDuringTheWaitHoldsIt) {
  auto s = start();
  toTick(36);
  hit(s->watchId);  // the wait starts: six ticks
  hl::step(2);
  EXPECT_FALSE(s->watch);
  hl::pressObject(hl::findByName("pauseButton"));
  int count = s->count;
  hl::step(60);
  EXPECT_EQ(s->count, count);
  EXPECT_FALSE(s->watch);
  popups.resume();
  ASSERT_TRUE(hl::runUntil([&] { return s->watch != nullptr; }, 10));
  // Two wait ticks ran, and a third in the frame of the press, before the pause function: three are
  // left after the resume.
  EXPECT_EQ(s->count, count - 3 * 31);
}

TEST_F(Stage1Test, ReplayFromAnywhereRestartsTheLeadIn) {
  auto s = start();
  toTick(100);
  hit(s->watch ? s->watchId : "red");
  hl::step(16);
  press("replayButton");
  EXPECT_EQ(s->points, 0);
  EXPECT_FALSE(s->watch);
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  EXPECT_FALSE(hl::findByFile("Images/gui/bgroundTime.png")->isVisible);
  EXPECT_FALSE(hl::findByFile("Images/gui/pts.png")->isVisible);
  EXPECT_TRUE(hl::visibleByFile("Images/gui/1.png").empty());
  EXPECT_EQ(s->liveTimers(), 1);
  f0 = hl::frame() - 1;  // the replay ran in the input phase of the last frame
  toTick(36);
  EXPECT_TRUE(s->watch);
  EXPECT_EQ(s->count, 19984);
}

class Stage1Bot : public Stage1Test, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Stage1Bot, PlaysToTheStarCount) {
  auto [target, stars] = GetParam();
  auto s = start();
  stage1bot::Bot{f0, target}.play([&] { return !popups.wins.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, target);
  EXPECT_EQ(popups.wins[0].stars, stars);
  EXPECT_EQ(popups.wins[0].stage, 1);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{24, 28, 32, 36, 40}));
}

INSTANTIATE_TEST_SUITE_P(Stage1, Stage1Bot,
                         ::testing::Values(std::pair{0, 0}, std::pair{23, 0}, std::pair{24, 1}, std::pair{28, 2},
                                           std::pair{32, 3}, std::pair{36, 4}, std::pair{39, 4},
                                           std::pair{40, 5}, std::pair{55, 5}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) { return "Value" + std::to_string(i.param.first) + "Stars" + std::to_string(i.param.second); });
