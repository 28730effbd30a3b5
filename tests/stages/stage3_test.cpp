// Stage 3, brush the stains: its timeline on the frames that matter, the track, the stain's moves and
// hits, pause and replay at the moments that matter, and a bot that plays it to each end.
#include "game/Stage3/Stage3Home.hpp"
#include "game/Stage3/rules.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/diagnostics.hpp"
#include "platform/random.hpp"
#include "platform/system.hpp"
#include "stages/play_support.hpp"
#include "testkit/stage3_bot.hpp"

using namespace playtest;
using game::Stage3::Stage3Home;
namespace hl = pf::headless;

namespace {

class Stage3Test : public StageTest {
 protected:
  // Opens the scene; ready tick k runs on frame f0 + 3k, play (the 11th) on f0 + 33, play tick k on
  // play + k.
  std::shared_ptr<Stage3Home> start() {
    auto s = openStage<Stage3Home>("Stage3.Stage3Home");
    play = f0 + 33;
    return s;
  }
  void toTick(int k) { hl::step(static_cast<int>(play + k - hl::frame())); }
  std::string text() { return hl::info(*hl::findByName("timer")).text; }
  // One press, delivered at the start of the next frame, which then runs.
  void step(const char* button) {
    stage3bot::Bot::press(button);
    hl::step(1);
  }
  int64_t play = 0;
};

}  // namespace

TEST_F(Stage3Test, TimelineGoPlayWarningAndTheWinPopup) {
  auto s = start();
  auto go = hl::findByName("go");
  hl::step(14);
  EXPECT_FALSE(go->isVisible);
  hl::step(1);  // ready tick 5
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  toTick(-1);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_FALSE(s->brush->isVisible);
  toTick(0);
  EXPECT_FALSE(go->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_TRUE(s->brush->isVisible);
  EXPECT_EQ(text(), "20:00");
  EXPECT_NE(s->slot, 0);
  toTick(451);
  EXPECT_EQ(text(), "06:2");
  auto timer = std::static_pointer_cast<pf::Text>(hl::findByName("timer"));
  EXPECT_FLOAT_EQ(timer->color.g, 1);
  toTick(452);
  EXPECT_EQ(text(), "05:99");
  EXPECT_FLOAT_EQ(timer->color.g, 0);
  toTick(457);
  EXPECT_EQ(plays("Sound/global/timerout.mp3"), 0);
  toTick(458);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", play + 458, play + 458), 1);
  toTick(465);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", play + 459, play + 465), 1);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", play + 465, play + 465), 1);
  toTick(645);
  EXPECT_EQ(text(), "00:1");
  toTick(646);
  EXPECT_EQ(text(), "00:00");
  EXPECT_TRUE(timer->isVisible);
  EXPECT_EQ(plays("Sound/global/timer-stop.mp3"), 1);
  EXPECT_FALSE(s->controlsAttached());
  toTick(646 + 8);
  EXPECT_TRUE(popups.wins.empty());
  toTick(646 + 9);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 3);
  EXPECT_EQ(popups.wins[0].value, 0);
  EXPECT_EQ(popups.wins[0].stars, 0);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{20, 22, 24, 26, 28}));
}

TEST_F(Stage3Test, TheTrackEndsLoseAtOnce) {
  auto s = start();
  toTick(1);
  step("btnLeft");
  EXPECT_FLOAT_EQ(s->brush->x, 88);
  EXPECT_EQ(plays("Sound/global/wrong.mp3"), 1);
  EXPECT_TRUE(s->gameEnded);
  EXPECT_FALSE(s->controlsAttached());
  const int64_t lost = hl::frame();
  step("btnRight");  // nothing once the game has ended
  EXPECT_FLOAT_EQ(s->brush->x, 88);
  ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 20));
  EXPECT_EQ(hl::frame() - lost, 9);
  EXPECT_EQ(popups.fails[0].stage, 3);
  EXPECT_TRUE(popups.wins.empty());

  hl::step(20);
  popups.fails[0].group->removeSelf();  // the popup's Replay
  popups.fails[0].onReplay();
  ASSERT_TRUE(hl::runUntil([&] { return s->controlsAttached(); }, 40));
  for (int i = 1; i <= 6; ++i) {
    step("btnRight");
    EXPECT_FLOAT_EQ(s->brush->x, 120 + 32 * i);  // one step a press: no handler twice after the replay
  }
  EXPECT_EQ(plays("Sound/Stage3/teeth.mp3"), 6);
  step("btnRight");
  EXPECT_FLOAT_EQ(s->brush->x, 344);
  EXPECT_TRUE(s->gameEnded);
  hl::step(9);
  EXPECT_EQ(popups.fails.size(), 2u);
}

TEST_F(Stage3Test, AHitScoresOnceAndTheStainJumpsOnTheNextFrame) {
  // The first stain in slot 5; after the hit slot 16 (the band of place 4 rejects 12 first).
  pf::random::script({5, 12, 16});
  auto s = start();
  toTick(0);
  ASSERT_EQ(s->slot, 5);
  step("btnRight");
  step("btnRight");
  EXPECT_EQ(s->points, 0);
  // The third step brings the brush to place 4, over slot 5; a fourth in the same frame (place 5) still
  // covers the shown stain, but it has been hit.
  stage3bot::Bot::press("btnRight");
  stage3bot::Bot::press("btnRight");
  hl::step(1);
  EXPECT_EQ(s->points, 1);
  EXPECT_FLOAT_EQ(s->brush->x, 248);
  EXPECT_EQ(hl::findAllByName("splash").size(), 1u);
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);  // the stain moved on the same frame's pass
  EXPECT_EQ(s->slot, 16);
  EXPECT_EQ(hl::visibleByFile("Images/Stage3/stains.png").size(), 1u);
  EXPECT_EQ(stage2bot::Bot::readPoints(), 1);
}

TEST_F(Stage3Test, TheStainJumpsEverySixtyFramesAndAfterAHit) {
  pf::random::script({8, 16, 8, 14, 1, 2});
  auto s = start();
  toTick(0);
  ASSERT_EQ(s->slot, 8);
  // The frame count starts at the scene's making: the first stain on count 1, a jump on count 60.
  std::vector<int64_t> jumps{hl::frame()};
  auto until = [&](int n) {
    for (int f = 0; f < 200 && static_cast<int>(jumps.size()) < n; ++f) {
      int before = s->slot;
      hl::step(1);
      if (s->slot != before) jumps.push_back(hl::frame());
    }
  };
  until(3);
  ASSERT_EQ(jumps.size(), 3u);
  EXPECT_EQ(jumps[1] - jumps[0], 59);
  EXPECT_EQ(jumps[2] - jumps[1], 60);
  EXPECT_EQ(s->slot, 8);
  // Slot 8 at place 1: six steps to place 7 (band 6 to 8 and 14 to 16 rejects 14), the last one hits.
  hl::step(14);
  for (int i = 0; i < 6; ++i) step("btnRight");
  EXPECT_EQ(s->points, 1);
  EXPECT_EQ(s->slot, 1);  // moved on the frame of the hit
  const int64_t hit = hl::frame();
  jumps = {hit};
  until(2);
  // The hit did not restart the count: 60 frames after the last periodic jump, not after the hit.
  EXPECT_EQ(jumps[1] - (hit - 20), 60);
}

TEST_F(Stage3Test, AReplayKeepsTheFrameCountAndTheSplashes) {
  pf::random::script({5, 16});
  auto s = start();
  toTick(0);
  for (int i = 0; i < 3; ++i) step("btnRight");  // place 4 covers slot 5
  ASSERT_EQ(s->points, 1);
  pf::random::unscript();
  hl::step(20);
  const int kept = s->frameCount;
  s->onReplayButtonTap();
  pf::random::script({8, 16});
  EXPECT_EQ(hl::findAllByName("splash").size(), 1u);  // splashes stay until the scene goes
  ASSERT_TRUE(hl::runUntil([&] { return s->slot != 0; }, 40));
  // The new game's first stain came on the count after the one kept; the periodic jump follows when it
  // reaches 60, sooner than in a fresh scene.
  EXPECT_EQ(s->frameCount, kept + 1);
  const int first = s->slot;
  int frames = 0;
  while (s->slot == first && frames < 80) {
    hl::step(1);
    ++frames;
  }
  EXPECT_EQ(frames, 60 - (kept + 1));
  EXPECT_EQ(s->slot, 16);
  EXPECT_EQ(hl::findAllByName("splash").size(), 1u);
}

TEST_F(Stage3Test, SplashesOfEarlierGamesCostTheAnimationNothing) {
  // The splashes stay in the view on their last frame; only those still playing are visited per frame.
  start();
  auto visitsOverAGame = [&] {
    size_t visits = 0;
    stage3bot::Bot bot;
    bot.target = 28;
    bot.maxFrames = 1;
    for (int f = 0; f < 900 && popups.wins.empty(); ++f) {
      bot.play([] { return false; });
      visits += static_cast<size_t>(pf::diagnostics::visitedSprites());
    }
    EXPECT_EQ(popups.wins.size(), 1u);
    return visits;
  };
  const size_t first = visitsOverAGame();
  ASSERT_GT(first, 0u);
  size_t last = 0;
  for (int replay = 1; replay <= 5; ++replay) {
    popups.replayFromWin();
    popups.wins.clear();
    last = visitsOverAGame();
  }
  EXPECT_GE(hl::findAllByName("splash").size(), 6u * 28);
  EXPECT_LE(last, first * 11 / 10) << "first game " << first;
}

TEST_F(Stage3Test, APauseInTheLeadInShowsTheClockAndHoldsInput) {
  auto s = start();
  hl::step(17);
  press("pauseButton");
  EXPECT_TRUE(hl::findByName("timer")->isVisible);
  hl::step(60);
  EXPECT_EQ(s->slot, 0);
  EXPECT_FALSE(s->controlsAttached());
  popups.resume();
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_TRUE(hl::findByName("timer")->isVisible);  // shown until Go
  ASSERT_TRUE(hl::runUntil([&] { return s->controlsAttached(); }, 40));
  EXPECT_NE(s->slot, 0);
}

TEST_F(Stage3Test, APauseInTheDelayBeforeThePopupHoldsItAndReplayLeavesNoPopup) {
  for (bool replay : {false, true}) {
    auto s = start();
    toTick(20);
    step("btnLeft");  // lost: the fail popup 300 ms on
    hl::step(3);
    press("pauseButton");
    hl::step(40);
    EXPECT_TRUE(popups.fails.empty());
    if (replay) {
      popups.replayFromPause();
      hl::step(60);
      press("pauseButton");  // later pauses leave no popup either
      hl::step(30);
      popups.resume();
      hl::step(60);
      EXPECT_TRUE(popups.fails.empty());
      EXPECT_TRUE(s->controlsAttached());
      continue;
    }
    popups.resume();
    EXPECT_FALSE(s->controlsAttached());
    ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 10));
    EXPECT_FALSE(s->controlsAttached());
    pf::scene::gotoScene("Home.Home");
    hl::step(20);
    popups = {};
    popups.install();
  }
}

TEST_F(Stage3Test, ButtonsVibrateOnEveryEvent) {
  auto s = start();
  toTick(1);
  auto b = hl::findByName("btnRight");
  auto p = hl::centreOf(b);
  hl::touch(3, "began", p.x, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(b->width, 90 * 0.86f);
  hl::touch(3, "moved", p.x + 2, p.y);
  hl::touch(3, "ended", p.x + 2, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(b->width, 90);
  EXPECT_EQ(pf::system::record().vibrations, 3);
  EXPECT_FLOAT_EQ(s->brush->x, 152);
}

