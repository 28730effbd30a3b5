// Stage 2, catch the paper: its timeline on the frames that matter, the catch, the fall, pause and
// replay at the moments that matter, and a bot that plays it to each end.
#include <algorithm>

#include "game/Stage2/Stage2Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "stages/play_support.hpp"
#include "testkit/stage2_bot.hpp"

using namespace playtest;
using game::Stage2::Stage2Home;
namespace hl = pf::headless;

namespace {

class Stage2Test : public StageTest {
 protected:
  // Opens the scene; play starts on frame f0 + 33 (the 11th lead-in tick), clock tick k on play + k.
  std::shared_ptr<Stage2Home> start() {
    auto s = openStage<Stage2Home>("Stage2.Stage2Home");
    play = f0 + 33;
    return s;
  }
  void toTick(int k) { hl::step(static_cast<int>(play + k - hl::frame())); }
  std::string text() { return hl::info(*hl::findByName("timer")).text; }
  void pressArrow(const char* name) {
    auto p = hl::centreOf(hl::findByName(name));
    hl::touch(4, "began", p.x, p.y);
    hl::touch(4, "ended", p.x, p.y);
    hl::step(1);
  }
  int64_t play = 0;
};

}  // namespace

TEST_F(Stage2Test, TimelineClockAndTheRateStepsSeenAsSpawnIntervals) {
  auto s = start();
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  toTick(-1);
  EXPECT_TRUE(s->papers.empty());
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  toTick(0);
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
  EXPECT_TRUE(hl::findByName("timer")->isVisible);
  ASSERT_EQ(s->papers.size(), 1u);  // the first paper as the clock starts
  EXPECT_FLOAT_EQ(s->papers[0]->y, 0);
  toTick(1);
  EXPECT_EQ(text(), "20:7");
  // Move the toilet out of the way of nothing: record when papers are made.
  std::vector<int64_t> made{play};
  std::shared_ptr<pf::Image> last = s->papers.back();
  for (int k = 1; k <= 648; ++k) {
    toTick(k);
    if (!s->papers.empty() && s->papers.back() != last) {
      last = s->papers.back();
      made.push_back(hl::frame() - play);
    }
  }
  made[0] = 0;
  std::vector<int64_t> gaps;
  for (size_t i = 1; i < made.size(); ++i) gaps.push_back(made[i] - made[i - 1]);
  ASSERT_GE(gaps.size(), 16u);
  // Ticks 100, 197 and 326 step the rate: 39 frames, then 24, then 16, then 12 (the gaps across a step
  // count the frames already run).
  EXPECT_EQ(std::vector<int64_t>(gaps.begin(), gaps.begin() + 16),
            (std::vector<int64_t>{39, 39, 24, 24, 24, 24, 23, 16, 16, 16, 16, 16, 16, 16, 16, 12}));
  EXPECT_TRUE(std::all_of(gaps.begin() + 15, gaps.end(), [](int64_t g) { return g == 12; }));
  EXPECT_EQ(made.size(), 42u);
  EXPECT_EQ(text(), "00:1");
  EXPECT_TRUE(popups.wins.empty());
  toTick(649);
  EXPECT_EQ(text(), "00:00");
  EXPECT_EQ(plays("Sound/global/timer-stop.mp3"), 1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 2);
  EXPECT_EQ(popups.wins[0].value, s->points);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{28, 31, 34, 37, 40}));
  EXPECT_TRUE(hl::visibleByFile("Images/Stage2/paper.png").empty());  // none under the popup
  hl::step(60);
  EXPECT_EQ(popups.wins.size(), 1u);
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage2Test, CatchLossAndColumns) {
  // Columns: 2 (the toilet's), 2 again (drawn again) then 3, then 1, then 4 and on.
  pf::random::script({2, 2, 3, 1, 4, 3, 4, 3});
  auto s = start();
  toTick(0);
  auto first = s->papers[0];
  const float ty = s->toilet->y;
  // Caught on the first frame its centre is within 56 above the toilet's centre.
  ASSERT_TRUE(hl::runUntil([&] { return first->isRemoved(); }, 60));
  EXPECT_GE(first->y, ty - 56);
  EXPECT_LT(first->y - (ty - 56), 12.0f);
  EXPECT_EQ(s->points, 1);
  EXPECT_EQ(stage2bot::Bot::readPoints(), 1);
  // The second paper (column 3) passes the toilet in column 2: lost as it reaches the toilet's height.
  ASSERT_TRUE(hl::runUntil([&] { return !s->papers.empty(); }, 10));
  auto second = s->papers.front();
  EXPECT_FLOAT_EQ(second->x, 192);
  ASSERT_TRUE(hl::runUntil([&] { return second->isRemoved(); }, 60));
  EXPECT_GE(second->y, ty);
  EXPECT_EQ(s->points, 1);
  // The third (column 1): the toilet steps under it inside the window and catches it.
  ASSERT_TRUE(hl::runUntil([&] { return !s->papers.empty(); }, 40));
  auto third = s->papers.front();
  EXPECT_FLOAT_EQ(third->x, 64);
  ASSERT_TRUE(hl::runUntil([&] { return third->y >= ty - 40; }, 60));
  pressArrow("leftButton");
  EXPECT_TRUE(third->isRemoved());
  EXPECT_EQ(s->points, 2);
}

TEST_F(Stage2Test, PapersThatGoOnOneFrameAreAllCounted) {
  pf::random::script({1, 2, 3, 2, 4, 3});
  auto s = start();
  toTick(0);
  // Three papers in flight on one pass: one in the toilet's column in the window, one past the toilet,
  // one more in the window; the walk removes and counts every one.
  s->spawnPaper();
  s->spawnPaper();
  s->spawnPaper();
  ASSERT_EQ(s->papers.size(), 4u);
  const float ty = s->toilet->y;
  s->papers[1]->y = ty - 20;  // column 2: caught
  s->papers[2]->y = ty + 1;   // column 3: lost
  s->papers[3]->y = ty - 50;  // column 2: caught
  s->checkCollision(pf::FrameEvent{hl::frame() + 1, 0});
  EXPECT_EQ(s->points, 2);
  ASSERT_EQ(s->papers.size(), 1u);
  EXPECT_FLOAT_EQ(s->papers[0]->x, 64);
  EXPECT_EQ(hl::visibleByFile("Images/Stage2/paper.png").size(), 1u);
}

TEST_F(Stage2Test, TheFallEndsTheGameOnceAndAfterItsMove) {
  auto s = start();
  toTick(5);
  pressArrow("leftButton");
  EXPECT_FALSE(s->falling);
  pf::audio::clearRecorded();
  pressArrow("leftButton");  // x 0: it falls to the left
  const int64_t fell = hl::frame();
  ASSERT_TRUE(s->falling);
  EXPECT_TRUE(s->hasEnded());
  EXPECT_EQ(text(), "0");
  EXPECT_TRUE(s->papers.empty());
  EXPECT_FALSE(s->controlsAttached());
  // The fall's sound at half volume, for that play only (a channel's next play starts at full volume).
  int ch = 0;
  float volume = 0;
  for (const auto& c : pf::audio::recorded()) {
    if (c.op == "play" && c.file == "Sound/Stage2/toilet2.mp3") ch = c.channel;
    if (c.op == "setVolume" && ch > 0 && c.channel == ch) volume = c.volume;
  }
  ASSERT_GT(ch, 0);
  EXPECT_FLOAT_EQ(volume, 0.5f);
  // The pause does nothing while it falls.
  press("pauseButton");
  EXPECT_TRUE(popups.pauses.empty());
  EXPECT_FALSE(s->isPaused());
  // gameOver on the move's completion, 200 ms (6 frames) on: the fall is seen, then the popup.
  ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 10));
  EXPECT_EQ(hl::frame() - fell, 6);
  EXPECT_FLOAT_EQ(s->toilet->rotation, -30);
  EXPECT_FLOAT_EQ(s->toilet->y, game::G.H - 90);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].stage, 2);
  hl::step(90);
  EXPECT_EQ(popups.fails.size(), 1u);
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_TRUE(s->papers.empty());
}

TEST_F(Stage2Test, AReplayDuringTheFallCancelsIt) {
  auto s = start();
  toTick(5);
  pressArrow("rightButton");
  pressArrow("rightButton");
  pressArrow("rightButton");  // x 320: it falls to the right
  ASSERT_TRUE(s->falling);
  press("replayButton");
  EXPECT_FLOAT_EQ(s->toilet->x, 128);
  EXPECT_FLOAT_EQ(s->toilet->rotation, 0);
  EXPECT_FLOAT_EQ(s->toilet->y, game::G.H - 190);
  EXPECT_FALSE(s->hasEnded());
  EXPECT_EQ(s->points, 0);
  EXPECT_EQ(s->count, 20100);
  hl::step(80);
  EXPECT_TRUE(popups.fails.empty());
  EXPECT_FLOAT_EQ(s->toilet->rotation, 0);
  EXPECT_FLOAT_EQ(s->toilet->x, 128);
  EXPECT_TRUE(s->playing);
}

TEST_F(Stage2Test, APausedPaperStillFallsItsTimeOfPlay) {
  pf::random::script({4});
  auto s = start();
  toTick(0);
  auto paper = s->papers[0];
  // Unpaused, the paper in column 4 is lost on this frame of its fall.
  const float ty = s->toilet->y;
  const auto lostAt = static_cast<int64_t>(std::ceil(1300.0 * ty / (game::G.H - 180) * 30 / 1000));
  pf::random::unscript();
  toTick(10);
  press("pauseButton");  // the pause function runs as the drop starts, on the next frame
  const float held = paper->y;
  hl::step(40);
  EXPECT_FLOAT_EQ(paper->y, held);
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
  int count = s->count;
  popups.resume();
  hl::step(5);
  press("pauseButton");
  ASSERT_EQ(popups.pauses.size(), 2u);
  hl::step(30);
  popups.resume();
  int64_t resumedPlay = 0;
  ASSERT_TRUE(hl::runUntil([&] { return paper->isRemoved() || ++resumedPlay > 100; }, 100));
  // Frames of play from its making to its loss: 11 before the first pause, 6 between the two, the rest
  // after the second.
  EXPECT_NEAR(11 + 6 + resumedPlay, lostAt, 1);
  EXPECT_LT(s->count, count);
}

TEST_F(Stage2Test, APauseInTheLeadInHoldsIt) {
  auto s = start();
  hl::step(17);  // image buttons answer from 500 ms on
  press("pauseButton");
  hl::step(60);
  EXPECT_TRUE(s->papers.empty());
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  popups.resume();
  ASSERT_TRUE(hl::runUntil([&] { return !s->papers.empty(); }, 40));
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
}

TEST_F(Stage2Test, ArrowsAreInertWhilePaused) {
  auto s = start();
  toTick(3);
  press("pauseButton");
  hl::step(2);
  // The backdrop is a double here: take it away to reach the arrows under it.
  popups.pauses.back().group->isVisible = false;
  pressArrow("leftButton");
  EXPECT_FLOAT_EQ(s->toilet->x, 128);
  EXPECT_EQ(plays("Sound/Stage2/Swoosh.mp3"), 0);
}

