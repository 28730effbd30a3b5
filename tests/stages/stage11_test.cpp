// Stage 11, balance walk: the lean and drift rules, the points, and the scene played to its falls.
#include <gtest/gtest.h>

#include <vector>

#include "game/Stage11/rules.hpp"
#include "game/playScene.hpp"

using namespace game::Stage11;
using namespace game::Stage11::rules;

// Checks the balance walk, first its lean, drift, point and star rules by plain calls, then the
// scene frame by frame. The lean is a whole number of units of 0.2 degrees: drift pushes it
// outward at shortening gaps, button presses move it left or right, and at 60 degrees she falls
// and the win popup follows. Most scene tests set the clock by hand and count frames from the
// opening, with play starting on frame 33. The bot runs and screenshots go by the scene's own
// clock instead.
TEST(Stage11Rules, DriftStepsOnTheScheduleAndSpeedsUpToEveryTwoTicks) {
  int lean = 0;
  Drift d;
  std::vector<int> stepTicks;
  // A step adds one unit, and the 16th falls on tick 95: 16 units at five to a degree are 3.2
  // degrees. The gaps between steps shrink from 9 ticks to 2 and stay there.
  for (int tick = 1; tick <= 101; ++tick) {
    if (d.tick(lean).stepped) stepTicks.push_back(tick);
    if (tick == 95) {
      EXPECT_EQ(d.interval, 40);
      EXPECT_EQ(lean, 16);  // 3.2 degrees
    }
  }
  const std::vector<int> expected{9, 18, 26, 34, 41, 48, 55, 61, 67, 72, 77, 81, 85, 89, 92, 95, 97, 99, 101};
  EXPECT_EQ(stepTicks, expected);
  EXPECT_EQ(d.interval, 40);  // never below 40 within ±30
}

TEST(Stage11Rules, ZeroDriftsRightAndALeftLeanDriftsLeft) {
  int lean = 0;
  Drift d;
  for (int i = 0; i < 9; ++i) d.tick(lean);
  EXPECT_EQ(lean, 1);
  lean = 0;
  Drift e;
  // A press is 2 units, so the lean is -2 when the step on tick 9 takes it one further out, to -3.
  lean -= kPressUnits;  // a left press before the first step
  for (int i = 0; i < 9; ++i) e.tick(lean);
  EXPECT_EQ(lean, -3);
}

TEST(Stage11Rules, StepsWithinThe30To60BandsBringTheIntervalDownTo30) {
  int lean = kBandUnits;  // 30 degrees
  Drift d;
  d.interval = 40;
  // The counter is low enough for the next tick to make a step, as is the 0 set below. So each
  // call shows what one step does to the interval: 40, 35, 30, then no lower.
  d.counter = -1 + 23;
  auto s = d.tick(lean);
  ASSERT_TRUE(s.stepped);
  EXPECT_EQ(s.turnedBand, Band::Right30);
  EXPECT_EQ(d.interval, 35);
  d.counter = 0;
  d.tick(lean);
  EXPECT_EQ(d.interval, 30);
  d.counter = 0;
  d.tick(lean);
  EXPECT_EQ(d.interval, 30);  // stays
  // Just below the band nothing extra.
  int under = kBandUnits - 1;
  // The lean starts at 149 and this step takes it to 150, the band's edge, yet the interval stays
  // 40: what counts is the lean before the step.
  Drift u;
  u.interval = 40;
  u.counter = 0;
  u.tick(under);
  EXPECT_EQ(u.interval, 40);
}

TEST(Stage11Rules, BandsAndFallsAtTheExactEdges) {
  struct Case {
    double degrees;
    Band band;
    bool fall;
  };
  const Case cases[] = {
      {0, Band::Upright, false},      {29.8, Band::Upright, false},  {30, Band::Right30, false},
      {59.8, Band::Right30, false},   {60, Band::FellRight, true},   {-29.8, Band::Upright, false},
      {-30, Band::Left30, false},     {-59.8, Band::Left30, false},  {-60, Band::FellLeft, true},
      {-61, Band::FellLeft, true},
  };
  for (const auto& c : cases) {
    // Adding half a unit away from zero before the cast cuts the fraction rounds to the nearest
    // unit: 29.8 degrees give 149.5 and so 149. Without the sign test, -29.8 would become -148.
    const int units = static_cast<int>(c.degrees * kUnitsPerDegree + (c.degrees < 0 ? -0.5 : 0.5));
    EXPECT_EQ(bandOf(units), c.band) << c.degrees;
    EXPECT_EQ(isFall(units), c.fall) << c.degrees;
  }
  // 150 drift steps from 0 are exactly 30 degrees.
  int lean = 0;
  // Whole units land on the edge itself, where adding 0.2 degrees as a fraction 150 times could
  // end just beside it.
  for (int i = 0; i < 150; ++i) lean += 1;
  EXPECT_EQ(bandOf(lean), Band::Right30);
}

TEST(Stage11Rules, PointsAndStarsFromThePlayTime) {
  struct Case {
    int64_t t, shown, final;
  };
  const Case cases[] = {{0, 0, 0},       {199, 0, 1},       {189, 0, 0},        {200, 1, 1},
                        {1989, 9, 9},    {1990, 9, 10},     {2000, 10, 10},     {39990, 199, 200},
                        {104000, 520, 520}};
  for (const auto& c : cases) {
    EXPECT_EQ(shownPoints(c.t), c.shown) << c.t;
    EXPECT_EQ(finalPoints(c.t), c.final) << c.t;
  }
  const game::playScene::StarBounds b{200, 280, 360, 440, 520};
  EXPECT_EQ(game::playScene::starsForPoints(199, b), 0);
  EXPECT_EQ(game::playScene::starsForPoints(200, b), 1);
  EXPECT_EQ(game::playScene::starsForPoints(519, b), 4);
  EXPECT_EQ(game::playScene::starsForPoints(520, b), 5);
}

// --- the scene ------------------------------------------------------------------------------------

#include "game/Stage11/Stage11Home.hpp"
#include "game/registry.hpp"
#include "game/ui.hpp"
#include "platform/audio.hpp"
#include "testkit/bot_support.hpp"
#include "stages/play_support.hpp"
#include "testkit/stage11_bot.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

// Keeps two kinds of time apart: frames drive the lead-in and the drift, while the play time, and
// with it the points, moves when a test writes to fake.
class Stage11Test : public StageTest {
 protected:
  // Opens the scene with the injected clock; play starts on frame f0 + 33, drift tick k on f0 + 33 + k.
  std::shared_ptr<Stage11Home> start() {
    auto s = openStage<Stage11Home>("Stage11.Stage11Home");
    // The lambda reads fake through the fixture at each call, so the scene must not use this clock
    // after the fixture is gone.
    s->clock = [this] { return fake; };
    return s;
  }
  void toFrame(int k) { hl::step(static_cast<int>(f0 + k - hl::frame())); }
  void toDriftTick(int k) { toFrame(33 + k); }
  void pressButton(const std::string& name) {
    botsupport::pressOn(hl::findByName(name), 5);
  }
  bool visible(const std::string& name) {
    auto o = hl::findByName(name);
    return o && o->visibleInEffect();
  }
  bool active(const std::string& name) {
    auto b = std::dynamic_pointer_cast<game::ui::Button>(hl::findByName(name));
    return b && b->isActive;
  }
  double fake = 0;
};

}  // namespace

TEST_F(Stage11Test, TheLeadInThenTheDriftOnItsTicks) {
  auto s = start();
  EXPECT_TRUE(visible("goImage"));
  toFrame(32);
  EXPECT_FALSE(s->playFlag);
  EXPECT_FALSE(hl::findByName("miralune"));
  toFrame(33);
  EXPECT_TRUE(s->playFlag);
  EXPECT_FALSE(visible("goImage"));
  EXPECT_TRUE(visible("miralune"));
  EXPECT_TRUE(hl::findByName("spWay").get() && std::static_pointer_cast<pf::Sprite>(hl::findByName("spWay"))->isPlaying());
  std::vector<int> steps;
  int last = s->lean;
  // Running the ticks one by one ties each change of lean to its tick, and the result has to match
  // the schedule in the rules test.
  for (int k = 1; k <= 95; ++k) {
    toDriftTick(k);
    if (s->lean != last) steps.push_back(k);
    last = s->lean;
  }
  EXPECT_EQ(steps.front(), 9);
  EXPECT_EQ(steps.size(), 16u);
  EXPECT_EQ(steps.back(), 95);
  EXPECT_EQ(s->drift.interval, 40);
  EXPECT_FLOAT_EQ(hl::findByName("miralune")->rotation, 3.2f);
  // The walking loop plays from the play start.
  bool walking = false;
  for (auto& c : pf::audio::recorded())
    if (c.op == "play" && c.file == "Sound/Stage11/walk.mp3" && c.loops == -1) walking = true;
  EXPECT_TRUE(walking);
}

TEST_F(Stage11Test, ALeftPressBeforeTheFirstStepSendsTheDriftLeft) {
  auto s = start();
  // Tick 3 comes before the first drift step, so the press alone makes the lean -2. Tick 9 takes
  // it to -3, which turns the picture by -0.6 degrees.
  toDriftTick(3);
  pressButton("leftButton");
  EXPECT_EQ(s->lean, -2);
  hl::step(1);
  EXPECT_FLOAT_EQ(hl::findByName("leftButton")->width, 90);
  toDriftTick(9);
  EXPECT_EQ(s->lean, -3);
  EXPECT_FLOAT_EQ(hl::findByName("miralune")->rotation, -0.6f);
}

TEST_F(Stage11Test, BandsThenTheFallAndTheWinPopup18FramesLater) {
  auto s = start();
  toDriftTick(1);
  s->lean = 299;  // 59.8 degrees
  hl::step(1);
  EXPECT_TRUE(visible("miralune30"));
  EXPECT_FALSE(visible("miralune"));
  EXPECT_TRUE(s->playFlag);
  EXPECT_TRUE(active("pauseButton"));
  s->lean = 300;  // 60: she falls on this frame
  // Play began with fake at 0, so she falls at a play time of 1990, worth 10 final points although
  // 9 would be shown.
  fake = 1990;
  hl::step(1);
  const int64_t fell = hl::frame();
  EXPECT_TRUE(s->fallen);
  EXPECT_TRUE(visible("miralune60"));
  EXPECT_FALSE(active("pauseButton"));
  EXPECT_FALSE(active("replayButton"));
  EXPECT_FALSE(s->controlsAttached());
  const int lean = s->lean;
  pressButton("rightButton");  // the buttons no longer answer
  EXPECT_EQ(s->lean, lean);
  hl::step(3);
  EXPECT_FLOAT_EQ(hl::findByName("miralune60")->rotation, 30);
  // Counted from the frame of the fall, whatever the steps above used: 17 frames bring no popup,
  // the 18th does.
  hl::step(static_cast<int>(fell + 17 - hl::frame()));
  EXPECT_TRUE(popups.wins.empty());
  hl::step(1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 11);
  EXPECT_EQ(popups.wins[0].value, 10);
  EXPECT_EQ(popups.wins[0].stars, 0);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{200, 280, 360, 440, 520}));
  EXPECT_FALSE(hl::findByName("miralune60"));  // the walkers go before the popup
  EXPECT_TRUE(std::static_pointer_cast<pf::Sprite>(hl::findByName("spWay"))->isPlaying());
}

TEST_F(Stage11Test, PointsFromTheInjectedClock) {
  struct Case {
    double t;
    int shown, result;
  };
  for (const Case c : {Case{199, 0, 1}, Case{200, 1, 1}, Case{1989, 9, 9}, Case{1990, 9, 10}, Case{39990, 199, 200}}) {
    fake = 0;
    auto s = start();
    // Set during the lead-in, so play starts at 1000 and t is the time since then.
    fake = 1000;  // the play start time
    toDriftTick(1);
    fake = 1000 + c.t;
    hl::step(1);
    EXPECT_EQ(s->points, c.shown) << c.t;
    // A fall to the left ends the run as one to the right does. fake stands still meanwhile, so
    // the wait for the popup adds no points.
    s->lean = -300;
    hl::step(20);
    ASSERT_EQ(popups.wins.size(), 1u) << c.t;
    EXPECT_EQ(popups.wins[0].value, c.result) << c.t;
    EXPECT_EQ(popups.wins[0].stars, c.result >= 200 ? 1 : 0);
    popups.wins.clear();
    pf::scene::gotoScene("Home.Home");
    hl::step(1);
  }
}

TEST_F(Stage11Test, EachPauseInPlayIsTakenOutLessTenMilliseconds) {
  auto s = start();
  toDriftTick(2);
  const int64_t start = s->playStart;
  // A pause of 4000 ms takes out 3990. After three of them fake is 13500 and 11970 are taken out,
  // which leaves 1530: the 1500 played and 10 for each pause.
  for (int n = 1; n <= 3; ++n) {
    fake += 500;
    hl::pressObject(hl::findByName("pauseButton"));
    hl::step(2);
    EXPECT_FALSE(s->playFlag);
    const int lean = s->lean;
    fake += 4000;
    hl::step(40);
    EXPECT_EQ(s->lean, lean);  // nothing moves while paused
    popups.resume();
    EXPECT_TRUE(s->playFlag);
    EXPECT_EQ(s->pausedTotal, n * 3990);
    hl::step(20);
  }
  EXPECT_EQ(s->playTime(), static_cast<int64_t>(fake) - start - 3 * 3990);
}

TEST_F(Stage11Test, APauseInTheLeadInHoldsItAndCostsNothing) {
  auto s = start();
  toFrame(20);  // image buttons answer from 500 ms on
  hl::pressObject(hl::findByName("pauseButton"));
  hl::step(1);
  const int count = s->leadInCount();
  // Time moves on during the pause, but the play start is read when the lead-in ends, so it is
  // 5000 and nothing needs taking out.
  fake = 5000;
  hl::step(60);
  EXPECT_EQ(s->leadInCount(), count);
  EXPECT_TRUE(visible("goImage"));
  popups.resume();
  ASSERT_TRUE(hl::runUntil([&] { return s->playFlag; }, 40));
  EXPECT_EQ(s->pausedTotal, 0);
  EXPECT_EQ(s->playStart, 5000);
}

TEST_F(Stage11Test, ReplayClicksOnlyInTheLeadInButRestartsFromThePausePopup) {
  auto s = start();
  toFrame(19);
  auto clicks = [] {
    int n = 0;
    for (auto& c : pf::audio::recorded()) n += c.op == "play" && c.file == "Sound/global/blop.mp3";
    return n;
  };
  hl::pressObject(hl::findByName("replayButton"));
  EXPECT_EQ(clicks(), 1);
  // The count falls from 1000 by 100 every third frame, so 300 on frame 21 means seven ticks and
  // no restart.
  toFrame(21);
  EXPECT_EQ(s->leadInCount(), 300);  // the lead-in went on
  hl::step(20);
  hl::pressObject(hl::findByName("pauseButton"));
  hl::step(3);
  popups.replayFromPause();
  EXPECT_EQ(s->leadInCount(), 1000);
  EXPECT_FALSE(s->isPaused());
  // From the win popup: back to the lead-in, the path standing still until the play starts.
  hl::step(40);
  s->lean = 300;
  hl::step(20);
  ASSERT_EQ(popups.wins.size(), 1u);
  popups.replayFromWin();
  EXPECT_FALSE(std::static_pointer_cast<pf::Sprite>(hl::findByName("spWay"))->isPlaying());
  EXPECT_TRUE(active("replayButton"));
  EXPECT_FALSE(s->playFlag);
  ASSERT_TRUE(hl::runUntil([&] { return s->playFlag; }, 40));
  EXPECT_EQ(s->lean, 0);
}

TEST_F(Stage11Test, AFallDueWhenThePauseComesIsFoundOnceAfterTheResume) {
  auto s = start();
  toDriftTick(5);
  s->lean = 300;
  hl::pressObject(hl::findByName("pauseButton"));
  hl::step(30);
  EXPECT_FALSE(s->fallen);  // the pause took the per-frame handler off before it ran
  popups.resume();
  hl::step(1);
  EXPECT_TRUE(s->fallen);
  // Sixty frames leave room for a second popup, had the fall been found twice.
  hl::step(60);
  EXPECT_EQ(popups.wins.size(), 1u);
}

struct Stage11Pin {
  int letGo, value, stars;
  int64_t frame;  // of the win popup, from the scene's creation
};

class Stage11Bot : public Stage11Test, public ::testing::WithParamInterface<Stage11Pin> {};

// The bot balances her on the frame clock until the points shown reach a mark, then lets her fall.
TEST_P(Stage11Bot, BalancesThenFalls) {
  const auto pin = GetParam();
  auto s = start();
  // Time now follows the frames, so the points and the popup's frame come out the same on every
  // run and can be pinned.
  s->clock = nullptr;  // the frame clock
  stage11bot::Bot{pin.letGo}.play([&] { return !popups.wins.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, pin.value);
  EXPECT_EQ(popups.wins[0].stars, pin.stars);
  EXPECT_EQ(hl::frame() - f0, pin.frame);
}

INSTANTIATE_TEST_SUITE_P(Stage11, Stage11Bot,
                         ::testing::Values(Stage11Pin{0, 110, 0, 714}, Stage11Pin{100, 199, 0, 1246},
                                           Stage11Pin{101, 200, 1, 1254}, Stage11Pin{181, 280, 2, 1734},
                                           Stage11Pin{261, 360, 3, 2214}, Stage11Pin{341, 440, 4, 2694},
                                           Stage11Pin{425, 524, 5, 3198}),
                         [](const ::testing::TestParamInfo<Stage11Pin>& i) { return "LetGoAt" + std::to_string(i.param.letGo) + "Stars" + std::to_string(i.param.stars); });

// --- screenshots ----------------------------------------------------------------------------------

#include "stages/real_popups.hpp"

namespace {
class Stage11Shots : public RealPopupsTest {
 protected:
  Stage11Shots() : RealPopupsTest("stage-shots-device") {}
};
}  // namespace

TEST_F(Stage11Shots, MidGameInTheThirtyDegreeBand) {
  auto s = open<Stage11Home>("Stage11.Stage11Home");
  // Balanced for a while, then leaning far to the right in the 30-degree band.
  stage11bot::Bot{30}.play([] { return false; }, 200);
  s->lean = 200;
  hl::step(1);
  auto mid = testsupport::shootPicture(shots, "stage11_midgame");
  ASSERT_TRUE(mid);
  EXPECT_TRUE(hl::findByName("miralune30")->visibleInEffect());
}
