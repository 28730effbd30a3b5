// Stage 14, balance scale: its drift schedule, moves, points and pictures, the scene's timeline, pause
// and replay, and a bot that plays it to a chosen frame count.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage14/Stage14Home.hpp"
#include "game/Stage14/rules.hpp"
#include "game/common.hpp"
#include "game/content.hpp"
#include "game/registry.hpp"
#include "platform/network.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "platform/system.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/built_stages.hpp"
#include "testkit/stage14_bot.hpp"
#include "testkit/scoped_env.hpp"
#include "support/screenshots.hpp"

using namespace playtest;
using game::Stage14::Stage14Home;
namespace hl = pf::headless;

namespace rules = game::Stage14::rules;
using rules::Look;

TEST(Stage14Rules, DriftStepsComeFasterDownToEveryFifthTick) {
  rules::Schedule s;
  std::vector<int> driftTicks;
  for (int tick = 1; tick <= 400; ++tick) {
    auto t = s.tick();
    if (tick <= 20) {
      EXPECT_EQ(t, rules::Schedule::Tick::LeadIn) << tick;
    }
    if (t == rules::Schedule::Tick::Drift) driftTicks.push_back(tick);
  }
  ASSERT_GE(driftTicks.size(), 20u);
  EXPECT_EQ(driftTicks[0], 21);
  for (size_t i = 1; i < 20; ++i) {
    int expected = i <= 16 ? 21 - static_cast<int>(i) : 5;  // 20, 19, ... 5, then 5
    EXPECT_EQ(driftTicks[i] - driftTicks[i - 1], expected) << "step " << i;
  }
  EXPECT_EQ(s.interval, rules::kMinInterval);
}

TEST(Stage14Rules, MovesAndEnd) {
  // Level: the coin decides; tilted: drift pushes further away from level whatever the coin.
  EXPECT_EQ(rules::drift(0, 1), 3);
  EXPECT_EQ(rules::drift(0, 2), -3);
  EXPECT_EQ(rules::drift(1, 2), 4);
  EXPECT_EQ(rules::drift(-1, 1), -4);
  // A press on the level scale makes the pressed side the lower one.
  EXPECT_EQ(rules::press(0, 1), 1);
  EXPECT_EQ(rules::press(0, 2), -1);
  EXPECT_EQ(rules::press(5, 2), 4);
  // Unopposed: 53 steps leave the lower side 79.5 down, the 54th ends the game.
  int d = 0;
  for (int i = 0; i < 53; ++i) d = rules::drift(d, 2);
  EXPECT_EQ(d, -159);
  EXPECT_FALSE(rules::ended(d));
  EXPECT_TRUE(rules::ended(rules::drift(d, 1)));
  EXPECT_TRUE(rules::ended(160));
  EXPECT_FALSE(rules::ended(159));
}

TEST(Stage14Rules, PointsStarsAndLooks) {
  struct Case {
    int frames, points, stars;
  };
  for (auto c : std::vector<Case>{{1, 1, 0}, {467, 159, 0}, {468, 160, 1}, {702, 239, 4}, {703, 240, 5}}) {
    int p = rules::points(rules::kPerFrame * c.frames);
    EXPECT_EQ(p, c.points) << c.frames;
    EXPECT_EQ(game::playScene::stars(14, p, game::stageFacts(14).bounds), c.stars) << c.frames;
  }
  struct LookCase {
    int d;
    Look look;
  };
  for (auto c : std::vector<LookCase>{{0, Look::Level}, {10, Look::Level}, {-10, Look::Level}, {11, Look::LeftLow},
                                      {-11, Look::RightLow}, {160, Look::LeftLow}})
    EXPECT_EQ(rules::look(c.d), c.look) << c.d;
}

// --- the scene -------------------------------------------------------------------------------------

namespace {

class Stage14Test : public StageTest {
 protected:
  // Opens the scene; game tick k then runs on frame f0 + k.
  std::shared_ptr<Stage14Home> start() {
    return openStage<Stage14Home>("Stage14.Stage14Home");
  }
  void toTick(int k) { hl::step(static_cast<int>(f0 + k - hl::frame())); }
  // A press delivered at the start of the next frame, released in the same frame.
  static void pressButton(int id) { stage14bot::Bot::press(id); }
  static bool shown(const std::string& name) { return hl::findByName(name)->isVisible; }
};

}  // namespace

TEST_F(Stage14Test, LeadInThenTheCoinDecidesAndTheDriftEndsAnUnopposedGame) {
  pf::random::script(std::vector<double>(60, 2));  // every coin: the right side sinks when level
  auto s = start();
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 0);
  toTick(1);
  EXPECT_TRUE(shown("goImage"));
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  toTick(20);
  EXPECT_TRUE(shown("goImage"));
  EXPECT_FALSE(s->buttonsTakeTouches());
  EXPECT_EQ(s->d, 0);
  toTick(21);
  EXPECT_FALSE(shown("goImage"));
  EXPECT_TRUE(s->buttonsTakeTouches());
  EXPECT_EQ(s->d, -3);  // right side 1.5 down, left 1.5 up
  EXPECT_EQ(s->points, 1);
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("rightLevel")).position.y, game::contentSize().Y - 40 + 1.5f);
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("leftLine")).position.y, game::contentSize().Y - 226 - 1.5f);
  toTick(40);
  EXPECT_EQ(s->d, -3);
  toTick(41);  // 20 ticks later
  EXPECT_EQ(s->d, -6);
  toTick(60);  // then 19
  EXPECT_EQ(s->d, -9);
  EXPECT_TRUE(shown("leftLevel"));
  toTick(78);  // then 18: d -12 tilts the pictures
  EXPECT_EQ(s->d, -12);
  EXPECT_TRUE(shown("leftHigher"));
  EXPECT_TRUE(shown("rightLower"));
  EXPECT_FALSE(shown("leftLevel"));
  EXPECT_FALSE(shown("rightLevel"));
  EXPECT_FALSE(shown("leftLower"));
  // The 54th step (tick 406) leaves the right side 81 below its start: the end on that frame.
  toTick(405);
  EXPECT_EQ(s->d, -159);
  EXPECT_TRUE(popups.wins.empty());
  toTick(406);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 14);
  EXPECT_EQ(popups.wins[0].value, 132);  // 386 frames of play
  EXPECT_EQ(popups.wins[0].stars, 0);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{160, 180, 200, 220, 240}));
  EXPECT_FALSE(s->buttonsTakeTouches());
  EXPECT_EQ(s->liveTimers(), 0);
  hl::step(60);
  EXPECT_EQ(popups.wins.size(), 1u);
}

TEST_F(Stage14Test, APressPushesItsSideDownVibratingAtEveryEvent) {
  pf::random::script(std::vector<double>(10, 1));
  auto s = start();
  toTick(21);
  ASSERT_EQ(s->d, 3);  // the left side sank first
  auto right = hl::findByName("rightButton");
  auto p = hl::centreOf(right);
  int vib = pf::system::record().vibrations;
  hl::touch(4, "began", p.x, p.y);
  hl::step(1);
  EXPECT_EQ(s->d, 2);
  EXPECT_FLOAT_EQ(right->width, 90 * 0.86f);
  EXPECT_EQ(plays("Sound/Stage1/click.mp3"), 1);
  hl::touch(4, "moved", p.x + 2, p.y);
  hl::step(1);
  hl::touch(4, "ended", p.x + 2, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(right->width, 90);
  EXPECT_EQ(pf::system::record().vibrations, vib + 3);
  EXPECT_EQ(s->d, 2);
  pressButton(1);
  pressButton(1);  // a second touch begins on the held one's frame: both count
  hl::step(1);
  EXPECT_EQ(s->d, 4);
}

TEST_F(Stage14Test, APauseHoldsTheLeadInAndThePlayAndAPressBeforeTheBackdropStillCounts) {
  pf::random::script(std::vector<double>(80, 1));
  auto s = start();
  toTick(15);  // past the image buttons' first 500 ms
  hl::pressObject(hl::findByName("pauseButton"));  // frame f0 + 16: that tick still runs
  hl::touch(1, "ended", 25, 100);
  ASSERT_EQ(popups.pauses.size(), 1u) << hl::dumpTree();
  int count = s->schedule.count;
  hl::step(40);
  EXPECT_EQ(s->schedule.count, count);
  EXPECT_TRUE(shown("goImage"));
  popups.resume();
  // Ticks 17 to 21 were left: the play starts on the fifth frame after the resume.
  int64_t resumed = hl::frame();
  ASSERT_TRUE(hl::runUntil([&] { return s->schedule.inPlay; }, 20));
  EXPECT_EQ(hl::frame() - resumed, 5);
  EXPECT_EQ(s->points, 1);

  hl::step(30);
  int frames = s->frameCount, d = s->d;
  // The press comes with the pause press, before the popup's backdrop is in place: the side moves.
  hl::step(16);  // the pause button's 500 ms
  frames = s->frameCount, d = s->d;
  hl::touch(8, "began", 25, 100);
  hl::touch(8, "ended", 25, 100);
  pressButton(1);
  hl::step(1);
  EXPECT_EQ(s->d, d + 1);
  frames = s->frameCount;
  d = s->d;
  hl::step(60);
  EXPECT_EQ(s->frameCount, frames);  // no frame of play counts under the popup
  EXPECT_EQ(s->d, d);
  popups.resume();
  hl::step(1);
  EXPECT_EQ(s->frameCount, frames + 34);
}

// The pause comes after the game ticks of its frame: that frame's points count too, so a paused game
// ends as the same game without the pause.
TEST_F(Stage14Test, APauseInPlayLeavesTheGameEndingWithTheSamePoints) {
  auto endOf = [&](int pauseAt) {
    pf::random::script(std::vector<double>(200, 1));
    start();
    if (pauseAt > 0) {
      toTick(pauseAt);
      hl::pressObject(hl::findByName("pauseButton"));
      hl::touch(1, "ended", 25, 100);
      hl::step(40);
      popups.resume();
    }
    hl::runUntil([&] { return !popups.wins.empty(); }, 3000);
    std::pair<int, int64_t> out{popups.wins.empty() ? -1 : popups.wins.back().value, hl::frame() - f0};
    popups.wins.clear();
    popups.pauses.clear();
    pf::scene::gotoScene("Home.Home");
    hl::step(2);
    return out;
  };
  const auto plain = endOf(0);
  ASSERT_GT(plain.first, 0);
  for (int at : {60, 61, 62, 200}) {
    auto paused = endOf(at);
    EXPECT_EQ(paused.first, plain.first) << "paused on frame " << at;
    EXPECT_EQ(paused.second, plain.second + 40) << "paused on frame " << at;  // 40 frames held
  }
}

TEST_F(Stage14Test, APressThatSinksASideInThePauseFrameEndsTheGameOnceAtTheResume) {
  auto s = start();
  stage14bot::Bot bot{300};
  // On the target frame the bot's press takes a side to 80 below; the pause is pressed just before it.
  bot.onFrame = [&](int j) {
    if (j == 300) {
      hl::touch(8, "began", 25, 100);
      hl::touch(8, "ended", 25, 100);
    }
  };
  bot.play([&] { return !popups.wins.empty() || !popups.pauses.empty(); });
  ASSERT_EQ(popups.pauses.size(), 1u);
  EXPECT_TRUE(game::Stage14::rules::ended(s->d));
  hl::step(30);
  // The pause counted that frame of play, its end test included; the popup waits for the resume.
  EXPECT_TRUE(popups.wins.empty());
  popups.resume();
  hl::step(1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, game::Stage14::rules::points(34 * 300));
  EXPECT_FALSE(s->perFrameAttached());
  // Nothing of the ended game comes back: neither a pause nor its resume opens another popup.
  hl::step(20);
  hl::tapObject(hl::findByName("pauseButton"));
  hl::step(60);
  EXPECT_EQ(popups.pauses.size(), 1u);
  EXPECT_EQ(popups.wins.size(), 1u);
}

TEST_F(Stage14Test, ReplayFromTheWinPopupKeepsTheLastPointsUntilThePlay) {
  pf::random::script(std::vector<double>(60, 2));
  auto s = start();
  toTick(406);
  ASSERT_EQ(popups.wins.size(), 1u);
  popups.replayFromWin();
  f0 = hl::frame();
  EXPECT_EQ(s->d, 0);
  EXPECT_TRUE(shown("leftLevel"));
  EXPECT_FALSE(shown("rightLower"));
  toTick(20);
  EXPECT_EQ(stage14bot::Bot::readPoints(), 132);
  EXPECT_TRUE(shown("goImage"));
  pf::random::script({1});
  toTick(21);
  EXPECT_EQ(stage14bot::Bot::readPoints(), 1);
}

// The bot counts the lead-in in frames of its own and, after a replay, waits for the new game's first
// frame while the last game's points still show: its pinned game comes out the same late in a run and
// after a replay.
TEST_F(Stage14Test, TheBotPlaysItsPinnedGameLateInARunAndAfterAReplay) {
  const BuiltStage* row = nullptr;
  for (const auto& b : builtStages())
    if (b.stage == 14) row = &b;
  ASSERT_TRUE(row);
  const Pin& pin = row->pin;
  auto ended = [&] { return !popups.wins.empty() || !popups.fails.empty(); };
  auto expectPinned = [&](int64_t from) {
    ASSERT_EQ(popups.wins.size(), 1u);
    EXPECT_EQ(popups.wins[0].value, pin.value);
    EXPECT_EQ(popups.wins[0].stars, pin.stars);
    EXPECT_EQ(popups.wins[0].frame - from, pin.endFrame);
  };

  // 3,000 frames of another game first.
  openStage<game::PlayScene>("Stage13.Stage13Home");
  hl::step(3000);
  ASSERT_GE(hl::frame(), 3000);
  popups.wins.clear();
  popups.fails.clear();
  pf::scene::gotoScene("Home.Home");
  hl::step(2);

  pf::random::seed(pin.seed);
  auto s = start();
  ASSERT_TRUE(s);
  row->play(f0, ended);
  {
    SCOPED_TRACE("after 3,000 frames of another game");
    expectPinned(f0);
  }

  // Replay from the win popup: the last game's points stay on screen through the new lead-in.
  hl::step(30);
  pf::random::seed(pin.seed);
  const int64_t replayedAt = hl::frame();
  popups.replayFromWin();
  popups.wins.clear();
  EXPECT_EQ(stage14bot::Bot::readPoints(), pin.value);
  row->play(replayedAt, ended);
  SCOPED_TRACE("after a replay");
  expectPinned(replayedAt);
}

namespace {
class Stage14Shots : public playtest::WithRealPopups<Stage14Test> {
 protected:
  Stage14Shots() : WithRealPopups("stage14-device") {}
};
}  // namespace

TEST_F(Stage14Shots, MidGame) {
  pf::random::seed(3);
  auto s = start();
  stage14bot::Bot bot{500};
  bool shot = false;
  bot.onFrame = [&](int j) {
    if (j != 430) return;
    testsupport::checkScreenshot("stage14_midgame", 360, 640);
    shot = true;
  };
  bot.play([&] { return shot || s->hasEnded(); });
  EXPECT_TRUE(shot);
}
