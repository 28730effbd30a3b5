// Stage 12, catch the money: its rules, and the scene played to its ends.
#include <gtest/gtest.h>

#include "game/Stage12/rules.hpp"
#include "game/playScene.hpp"

using namespace game::Stage12;
using namespace game::Stage12::rules;

TEST(Stage12Rules, LanesRatingsValueAndGaps) {
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(laneOf(laneX(k)), k);
  EXPECT_EQ(laneX(2), 160.0f);

  struct R {
    double t;
    Rating r;
  };
  for (const R c : {R{0, Rating::Perfect}, R{319.9, Rating::Perfect}, R{320, Rating::Good},
                    R{479.9, Rating::Good}, R{480, Rating::Ok}, R{799, Rating::Ok}})
    EXPECT_EQ(rate(c.t), c.r) << c.t;

  EXPECT_EQ(valueOf(4000), 401);
  EXPECT_EQ(valueOf(4009.9), 401);
  EXPECT_EQ(valueOf(4010), 402);
  const game::playScene::StarBounds b{480, 450, 420, 390, 360};
  EXPECT_EQ(game::playScene::starsForTime(401, b), 3);
  EXPECT_EQ(game::playScene::starsForTime(481, b), 0);
  EXPECT_EQ(game::playScene::starsForTime(480, b), 1);
  EXPECT_EQ(game::playScene::starsForTime(360, b), 5);

  EXPECT_EQ(gapTicks(500), 6);
  EXPECT_EQ(gapTicks(999), 10);
  EXPECT_EQ(gapTicks(1000), 11);
}

// --- the scene ------------------------------------------------------------------------------------

#include "game/Stage12/Stage12Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "testkit/bot_support.hpp"
#include "stages/play_support.hpp"
#include "testkit/stage12_bot.hpp"
#include "stages/real_popups.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

class Stage12Test : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    pf::random::seed(12);
  }
  // Opens the scene with the injected clock; the first note flies from frame f0 + 33.
  std::shared_ptr<Stage12Home> start() {
    auto s = openStage<Stage12Home>("Stage12.Stage12Home");
    s->clock = [this] { return fake; };
    return s;
  }
  void toFrame(int k) { hl::step(static_cast<int>(f0 + k - hl::frame())); }
  // A press on the lane button k, in the input phase of the next frame; released a frame later.
  void pressLane(int k) {
    botsupport::pressOn(hl::findByName("Button" + std::to_string(k)), 5);
  }
  double fake = 0;
};

}  // namespace

TEST_F(Stage12Test, TheLeadInAndTheFirstFlight) {
  auto s = start();
  toFrame(2);
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
  toFrame(3);
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  toFrame(32);
  EXPECT_EQ(s->notes, 0);
  fake = 1000;
  toFrame(33);
  EXPECT_EQ(s->notes, 1);
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
  ASSERT_TRUE(s->note);
  EXPECT_TRUE(s->catchable);
  EXPECT_DOUBLE_EQ(s->reactionStart, 1000);
  EXPECT_FLOAT_EQ(s->note->x, 50.0f + 110.0f * static_cast<float>(s->lane - 1));  // lanes at 50, 160, 270
  EXPECT_FALSE(hl::findByName("smallNote" + std::to_string(s->lane))->isVisible);
  // Uncaught, it leaves the top on the 24th frame of its flight and the game is lost that frame.
  toFrame(56);
  EXPECT_TRUE(popups.fails.empty());
  toFrame(57);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 0);
  EXPECT_EQ(popups.fails[0].stage, 12);
  EXPECT_TRUE(hl::findByName("gameOverText")->isVisible);
  hl::step(100);
  EXPECT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(s->notes, 1);
}

TEST_F(Stage12Test, CatchesRatingsAndPressesThatDoNothing) {
  struct Case {
    double t;
    const char* shown;
  };
  for (const Case c : {Case{319.9, "perfect"}, Case{320, "good"}, Case{479.9, "good"}, Case{480, "ok"},
                       Case{799, "ok"}}) {
    fake = 0;
    auto s = start();
    toFrame(33);
    const int lane = s->lane;
    pressLane(lane % 3 + 1);  // a wrong lane: nothing
    EXPECT_TRUE(s->catchable);
    EXPECT_FALSE(s->caught);
    fake = c.t;
    pressLane(lane);
    EXPECT_TRUE(s->caught);
    EXPECT_DOUBLE_EQ(s->sum, c.t) << c.t;
    EXPECT_TRUE(hl::findByName(c.shown)->isVisible) << c.t;
    EXPECT_TRUE(hl::findByName("timerText"));
    const float y = s->note->y;
    fake = c.t + 100;
    pressLane(lane);  // the same lane again: nothing
    EXPECT_DOUBLE_EQ(s->sum, c.t);
    hl::step(5);
    EXPECT_FLOAT_EQ(s->note->y, y);  // it stops where it was caught
    EXPECT_TRUE(popups.fails.empty());
    pf::scene::gotoScene("Home.Home");
    hl::step(1);
  }
}

TEST_F(Stage12Test, TheNextNoteComesAfterTheGap) {
  struct Case {
    int gap, ticks;
  } cases[] = {{500, 6}, {999, 10}, {1000, 11}};
  for (auto [gap, gapTicks] : cases) {
    auto s = start();
    toFrame(34);
    pressLane(s->lane);
    s->gap = gap;
    ASSERT_TRUE(hl::runUntil([&] { return !s->catchable; }, 30));
    EXPECT_FALSE(s->note);  // the caught note goes with the end of the 600 ms
    int64_t cleared = hl::frame();
    ASSERT_TRUE(hl::runUntil([&] { return s->notes == 2; }, 60));
    // The game tick (every 3 frames) launches on its gap / 100 + 1-th tick without a catchable note.
    const int64_t ticks = (hl::frame() - cleared + 2) / 3;
    EXPECT_EQ(ticks, gapTicks) << gap;
    pf::scene::gotoScene("Home.Home");
    hl::step(1);
  }
}

TEST_F(Stage12Test, APressWithNothingToCatchLosesAtOnce) {
  // In the lead-in.
  auto s = start();
  toFrame(20);
  pressLane(2);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, -1);
  hl::step(60);
  EXPECT_EQ(s->notes, 0);  // nothing launched afterwards
  // In the gap after a catch.
  popups.fails.clear();
  pf::scene::gotoScene("Home.Home");
  hl::step(1);
  s = start();
  toFrame(34);
  pressLane(s->lane);
  ASSERT_TRUE(hl::runUntil([&] { return !s->catchable; }, 30));
  pressLane(1);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 0);
}

TEST_F(Stage12Test, TenCatchesOf400MsGive401AndThreeStars) {
  auto s = start();
  for (int n = 1; n <= 10; ++n) {
    ASSERT_TRUE(hl::runUntil([&] { return s->notes == n && s->catchable && !s->caught; }, 120)) << n;
    fake = s->reactionStart + 400;
    pressLane(s->lane);
  }
  ASSERT_TRUE(hl::runUntil([&] { return !popups.wins.empty(); }, 120));
  EXPECT_EQ(popups.wins[0].value, 401);
  EXPECT_EQ(popups.wins[0].stars, 3);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{480, 450, 420, 390, 360}));
  EXPECT_EQ(s->notes, 10);
  hl::step(100);
  EXPECT_EQ(popups.wins.size(), 1u);
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage12Test, APauseMidFlightFliesOnWithTheReactionClockFromTheResume) {
  auto s = start();
  toFrame(33 + 8);
  hl::tapObject(hl::findByName("pauseButton"));  // the flight stops 9 frames (300 ms) in
  const float y = s->note->y;
  hl::step(30);
  EXPECT_FLOAT_EQ(s->note->y, y);  // stopped where it stood
  EXPECT_TRUE(popups.fails.empty());
  fake = 5000;
  popups.resume();
  const int64_t resumed = hl::frame();
  hl::step(1);
  EXPECT_DOUBLE_EQ(s->reactionStart, 5000);
  // 500 ms of flight were left: it escapes 15 frames after the resume, not before.
  ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 30));
  EXPECT_EQ(hl::frame() - resumed, 15);
}

TEST_F(Stage12Test, APressOnTheNotesLaneWhilePausedCatchesNothingAndNoGhostFlightFollows) {
  auto s = start();
  toFrame(40);
  const int lane = s->lane;
  hl::tapObject(hl::findByName("pauseButton"));
  pressLane(lane);  // in the frame the drop begins: ignored while paused
  EXPECT_FALSE(s->caught);
  hl::step(30);
  popups.resume();
  hl::step(1);
  EXPECT_TRUE(s->catchable);
  fake = s->reactionStart + 250;
  pressLane(lane);
  EXPECT_TRUE(s->caught);
  EXPECT_DOUBLE_EQ(s->sum, 250);
  ASSERT_TRUE(hl::runUntil([&] { return s->notes == 2; }, 80));
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage12Test, AnEscapeInTheFrameOfThePausePressLosesAfterTheResumeOnce) {
  auto s = start();
  toFrame(56);
  // The press lands in frame 57, the frame the note leaves the top: the result waits for the resume.
  hl::tapObject(hl::findByName("pauseButton"));
  EXPECT_TRUE(s->escaped);
  hl::step(30);
  EXPECT_TRUE(popups.fails.empty());
  popups.resume();
  hl::step(1);
  ASSERT_EQ(popups.fails.size(), 1u);
  hl::step(60);
  EXPECT_EQ(popups.fails.size(), 1u);
  EXPECT_FALSE(hl::findByName("money") && hl::findByName("money")->y > -150);  // no flight revived
  EXPECT_EQ(s->notes, 1);
}

TEST_F(Stage12Test, APauseInThePostCatchDelayHoldsIt) {
  auto s = start();
  toFrame(34);
  pressLane(s->lane);
  hl::step(3);
  hl::tapObject(hl::findByName("pauseButton"));
  hl::step(60);
  EXPECT_TRUE(s->catchable);
  EXPECT_TRUE(s->note);
  popups.resume();
  ASSERT_TRUE(hl::runUntil([&] { return !s->catchable; }, 20));
  EXPECT_FALSE(s->note);
  ASSERT_TRUE(hl::runUntil([&] { return s->notes == 2; }, 60));
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage12Test, AReplayDuringAFlightStartsACleanGame) {
  auto s = start();
  toFrame(40);
  hl::tapObject(hl::findByName("replayButton"));
  EXPECT_FALSE(hl::findByName("money"));
  EXPECT_EQ(s->notes, 0);
  f0 = hl::frame() - 1;
  toFrame(20);
  pressLane(1);  // a press in the new lead-in loses it, as in the first game
  EXPECT_EQ(popups.fails.size(), 1u);
}

struct Stage12Pin {
  int delayFrames;  // from the note's showing to the press
  int value, stars;
  int64_t frame;
};

class Stage12Bot : public Stage12Test, public ::testing::WithParamInterface<Stage12Pin> {};

// On the frame clock: a press d frames after the note shows is a reaction of d × 33.3 ms.
TEST_P(Stage12Bot, CatchesEveryNote) {
  const auto pin = GetParam();
  auto s = start();
  s->clock = nullptr;
  stage12bot::Bot{pin.delayFrames}.play([&] { return !popups.wins.empty() || !popups.fails.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, pin.value);
  EXPECT_EQ(popups.wins[0].stars, pin.stars);
  EXPECT_EQ(hl::frame() - f0, pin.frame);
}

INSTANTIATE_TEST_SUITE_P(Stage12, Stage12Bot,
                         ::testing::Values(Stage12Pin{8, 301, 5, 534}, Stage12Pin{9, 334, 5, 534},
                                           Stage12Pin{10, 367, 4, 534}, Stage12Pin{11, 401, 3, 555},
                                           Stage12Pin{12, 434, 2, 555}, Stage12Pin{13, 467, 1, 555},
                                           Stage12Pin{14, 501, 0, 585}),
                         [](const ::testing::TestParamInfo<Stage12Pin>& i) { return "Delay" + std::to_string(i.param.delayFrames) + "Stars" + std::to_string(i.param.stars); });

TEST_F(Stage12Test, TheBotLosesByAnEscape) {
  auto s = start();
  s->clock = nullptr;
  stage12bot::Bot{25}.play([&] { return !popups.fails.empty(); });
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_TRUE(popups.wins.empty());
}

namespace {
class Stage12Shots : public RealPopupsTest {
 protected:
  Stage12Shots() : RealPopupsTest("stage-shots-device") {}
};
}  // namespace

TEST_F(Stage12Shots, MidGameAndACatch) {
  pf::random::seed(12);
  auto s = open<Stage12Home>("Stage12.Stage12Home");
  ASSERT_TRUE(hl::runUntil([&] { return s->notes == 1 && s->note && s->note->y < game::G.Y - 40; }, 200));
  auto mid = testsupport::shootPicture(shots, "stage12_midgame");
  ASSERT_TRUE(mid);
  stage12bot::Bot{0}.press("Button" + std::to_string(s->lane));
  hl::step(2);
  ASSERT_TRUE(testsupport::shootPicture(shots, "stage12_caught"));
}
