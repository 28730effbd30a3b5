// The play-scene frame: its pure rules and its flows on the two small test stages.
#include <cmath>

#include "platform/audio.hpp"
#include "platform/system.hpp"
#include "platform/timer.hpp"
#include "stages/play_support.hpp"

using namespace playtest;
using game::playScene::clockText;
using game::playScene::roundHalfUp;
using game::playScene::starsForPoints;
using game::playScene::starsForTime;
namespace hl = pf::headless;

// The count is split at 1000: the whole part gets two digits, the rest is divided by ten, rounded
// with halves up, and neither padded nor carried over. So 1996 gives 1 and 99.6, shown as 01:100,
// and 7050 gives 07:5. A count below zero shows 00:00, while 0 itself shows 00:0.
TEST(PlayRules, ClockFormat) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {{1996, "01:100"}, {7050, "07:5"},  {-1, "00:00"},  {-11, "00:00"}, {0, "00:0"},
               {19984, "19:98"}, {20, "00:2"},    {12, "00:1"},   {10999, "10:100"}, {10994, "10:99"},
               {20976, "20:98"}, {5000, "05:0"},  {4980, "04:98"}, {994, "00:99"},  {995, "00:100"}};
  for (const auto& c : cases) EXPECT_EQ(clockText(c.count), c.text) << c.count;
}

// The stars are the number of bounds reached, and a value on a bound counts as reaching it. Points
// must climb to the bounds, so 27 earns 1 star and 28 earns 2; times must come down to them, so
// 2901 earns 1 and 2900 earns 2.
TEST(PlayRules, StarRuleForPointAndTimeStages) {
  game::playScene::StarBounds pts{24, 28, 32, 36, 40};
  struct P {
    int value, stars;
  } points[] = {{0, 0}, {23, 0}, {24, 1}, {27, 1}, {28, 2}, {35, 3}, {36, 4}, {39, 4}, {40, 5}, {99, 5}};
  for (auto c : points) EXPECT_EQ(starsForPoints(c.value, pts), c.stars) << c.value;
  game::playScene::StarBounds time{3000, 2900, 2800, 2700, 2600};
  P times[] = {{3001, 0}, {3000, 1}, {2901, 1}, {2900, 2}, {2700, 4}, {2601, 4}, {2600, 5}, {0, 5}};
  for (auto c : times) EXPECT_EQ(starsForTime(c.value, time), c.stars) << c.value;
  // stars() picks the rule from the stage: 4 is a time stage, where 2600 meets the last and
  // hardest bound, and 1 is a points stage, where 40 does.
  EXPECT_EQ(game::playScene::stars(4, 2600, time), 5);
  EXPECT_EQ(game::playScene::stars(1, 40, pts), 5);
  EXPECT_TRUE(game::playScene::isTimeStage(8));
  EXPECT_FALSE(game::playScene::isTimeStage(17));
}

TEST(PlayRules, RoundingTakesAHalfUpwards) {
  EXPECT_EQ(roundHalfUp(2.5), 3);
  EXPECT_EQ(roundHalfUp(2.4999), 2);
  EXPECT_EQ(roundHalfUp(1984.5), 1985);
  // Adding a half and rounding down gives 0 here, whereas std::round goes away from zero and would
  // give -1.
  EXPECT_EQ(roundHalfUp(-0.5), 0);
  // Converting a NaN or an infinity to an integer is undefined in C++, so these have to be sorted
  // out before any cast.
  EXPECT_EQ(roundHalfUp(std::nan("")), 0);
  EXPECT_EQ(roundHalfUp(INFINITY), 0);
}

using GameTickFrame = PlayTest;

TEST_F(GameTickFrame, PlayStartsOnTheEleventhLeadInTick) {
  int64_t f0 = hl::frame();
  auto s = open<GameTickStage>("Test.GameTick");
  EXPECT_TRUE(s->view->isVisible);
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  EXPECT_EQ(s->playStartedFrame, f0 + 33);  // 11 ticks of 100 ms, 3 frames each
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);
}

TEST_F(GameTickFrame, PauseDuringTheLeadInHoldsTheCountAndTheGo) {
  int64_t f0 = hl::frame();
  auto s = open<GameTickStage>("Test.GameTick");
  hl::step(15);  // five lead-in ticks
  press("pauseButton");
  ASSERT_EQ(popups.pauses.size(), 1u);
  EXPECT_TRUE(s->isPaused());
  EXPECT_EQ(s->pauses, 1);
  hl::step(90);
  EXPECT_EQ(s->playStarts, 0);
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  // Counted from the frame in which pauseFunction ran, not from the end of the press, which may
  // take frames of its own.
  int64_t held = hl::frame() - s->pausedFrame;
  popups.resume();
  EXPECT_FALSE(s->isPaused());
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  // The start moves by the length of the pause and no more; a lead-in that began again on resume
  // would come later than this.
  EXPECT_EQ(s->playStartedFrame, f0 + 33 + held);
}

TEST_F(GameTickFrame, APausedMoveGoesOnFromWhereItStoodAndLandsInTheTimeItHad) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  hl::step(13);  // 13 frames of 27 (900 ms)
  press("pauseButton");
  float stood = s->piece->y;
  EXPECT_GT(stood, 100);
  EXPECT_LT(stood, 200);
  hl::step(60);
  EXPECT_FLOAT_EQ(s->piece->y, stood);
  EXPECT_EQ(s->landed, 0);
  int64_t resumedAt = hl::frame();
  // A frame lasts 100/3 ms. If the pause came 15 frames into the move, 500 ms are used up and 400
  // ms remain, which the check below turns into 12 frames.
  double rest = 900 - (s->pausedFrame - s->playStartedFrame) * 100.0 / 3;
  popups.resume();
  hl::step(1);
  EXPECT_GT(s->piece->y, stood);
  ASSERT_TRUE(hl::runUntil([&] { return s->landed > 0; }, 100));
  // The remaining time need not fall on a whole frame, so one frame either way is allowed.
  EXPECT_NEAR(static_cast<double>(s->landedFrame - resumedAt), rest * 3 / 100, 1.01);
  EXPECT_FLOAT_EQ(s->piece->y, 300);
  hl::step(30);
  EXPECT_EQ(s->landed, 1);
}

TEST_F(GameTickFrame, PauseDuringTheDelayBeforeAPopupHoldsTheDelay) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  hl::step(16);
  press("button");  // win after 300 ms
  hl::step(3);
  press("pauseButton");
  hl::step(60);
  EXPECT_TRUE(popups.wins.empty());
  int64_t resumedAt = hl::frame();
  popups.resume();
  ASSERT_TRUE(hl::runUntil([&] { return !popups.wins.empty(); }, 30));
  EXPECT_GE(hl::frame() - resumedAt, 2);  // the rest of the delay, not at once
  EXPECT_EQ(popups.wins[0].value, 77);
  EXPECT_EQ(popups.wins[0].stars, 3);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{28, 31, 34, 37, 40}));  // stage 2's bounds
  EXPECT_EQ(popups.wins[0].stage, 2);
  hl::step(30);
  EXPECT_EQ(popups.wins[0].group->x, 0);
  EXPECT_EQ(popups.wins[0].group->y, 0);
  EXPECT_EQ(popups.wins.size(), 1u);
}

TEST_F(GameTickFrame, ReplayFromThePausePopupCancelsThePausedTimers) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  hl::step(5);
  press("pauseButton");
  hl::step(20);
  EXPECT_GE(s->liveTimers(), 1);
  // Kept to show that the cancelled game tick adds nothing: on the frame where the second play
  // starts, the count must still be the same.
  int ticks = s->ticks;
  int64_t replayAt = hl::frame();
  popups.replayFromPause();
  EXPECT_FALSE(s->isPaused());
  EXPECT_EQ(s->liveTimers(), 1);  // the new lead-in only
  EXPECT_FLOAT_EQ(s->piece->y, 0);
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts == 2; }, 100));
  EXPECT_EQ(s->playStartedFrame, replayAt + 33);
  EXPECT_EQ(s->ticks, ticks);
  // The fall takes 27 frames, so 60 are enough for the new one to land and for a leftover of the
  // first to show as a second landing.
  hl::step(60);
  EXPECT_EQ(s->landed, 1);  // the new game's piece, once
  EXPECT_EQ(s->pauses, 1);
}

TEST_F(GameTickFrame, ReplayDuringTheDelayBeforeAPopupLeavesNoPopup) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  press("button");
  hl::step(2);
  press("replayButton");
  // Enough for the whole new game: 33 frames of lead-in, 33 for the count to pass from 1000 to
  // below zero, and 9 of delay before the fail.
  hl::step(200);
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_EQ(s->playStarts, 2);
  // The new game runs to its own end: the count runs out and the fail popup comes once.
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].stage, 2);
}

TEST_F(GameTickFrame, TwoQuickPausePressesOpenOnePopup) {
  auto s = open<GameTickStage>("Test.GameTick");
  hl::step(5);
  auto pause = hl::findByName("pauseButton");
  hl::tapObject(pause);
  // Calls the handler directly, since a tap on the button can be swallowed by the popup's
  // backdrop; both ways must leave one popup.
  s->onPauseButtonPress();  // a second press while paused
  hl::tapObject(pause);
  hl::step(30);
  EXPECT_EQ(popups.pauses.size(), 1u);
  EXPECT_EQ(s->pauses, 1);
  popups.resume();
  hl::step(20);
  hl::tapObject(pause);
  EXPECT_EQ(popups.pauses.size(), 2u);
}

TEST_F(GameTickFrame, HomeFromThePausePopupLeavesNothingOfTheStageRunning) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  press("button");  // a popup pending behind its delay
  hl::step(1);
  press("pauseButton");
  hl::step(20);
  // The owner is copied while the scene still stands, as it is the key for the counts after the
  // purge.
  pf::Owner o = s->owner();
  popups.homeFromPause();
  hl::step(200);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  // HomeStandIn purges the scene it was entered from, which drops the view; the test's own pointer
  // keeps the stage object alive for these reads.
  EXPECT_EQ(s->view, nullptr);
  EXPECT_EQ(pf::timer::count(o), 0);
  EXPECT_EQ(pf::transition::count(o), 0);
  EXPECT_EQ(pf::events::count(o), 0);
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_TRUE(popups.fails.empty());
  EXPECT_EQ(s->landed, 0);
}

TEST_F(GameTickFrame, PausedControlsTakeNoAnswers) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  press("pauseButton");
  ASSERT_TRUE(s->isPaused());
  popups.pauses.back().group->isVisible = false;  // let touches through to the stage
  s->attachControls();                            // as a stage that keeps its handlers through a pause
  auto b = hl::findByName("button");
  // The paused state alone has to turn this touch away, because the controls are attached again
  // and the backdrop is hidden.
  hl::pressObject(b);
  EXPECT_FLOAT_EQ(b->width, 90);  // no shrink
  hl::touch(1, "ended", 160, 450);
  hl::step(30);
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_EQ(s->liveTimers(), 1);  // the game tick only, no delay started
}

TEST_F(GameTickFrame, AnEndThatComesWithThePausePressWaitsForTheResume) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  press("button");  // the win follows 300 ms (9 frames) after the release
  // Eight of the nine frames pass, leaving the last for the press below.
  hl::step(8);
  auto pause = hl::findByName("pauseButton");
  hl::pressObject(pause);  // the press and the end of the delay fall in one frame
  EXPECT_TRUE(s->hasEnded());
  EXPECT_TRUE(popups.wins.empty());
  ASSERT_EQ(popups.pauses.size(), 1u);
  hl::step(30);
  EXPECT_TRUE(popups.wins.empty());
  popups.resume();
  // No frame is stepped after the resume: the held end must be delivered from within it.
  ASSERT_EQ(popups.wins.size(), 1u);
  // After the end has begun a pause press does nothing.
  hl::step(20);
  s->onPauseButtonPress();
  EXPECT_FALSE(s->isPaused());
  EXPECT_EQ(popups.pauses.size(), 1u);
}

TEST_F(GameTickFrame, AControlLetGoWhilePressedTakesItsLayoutSizeBack) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  auto b = hl::findByName("button");
  auto at = hl::pressObject(b);
  EXPECT_FLOAT_EQ(b->width, 90 * 0.86f);
  EXPECT_FLOAT_EQ(b->height, 90 * 0.86f);
  hl::step(15);
  hl::tapObject(hl::findByName("pauseButton"));  // the pause function detaches the controls
  hl::step(2);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_FLOAT_EQ(b->width, 90);
  EXPECT_FLOAT_EQ(b->height, 90);
  // The late release of a touch whose control has already been restored must not change the size
  // again.
  hl::touch(1, "ended", at.x, at.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(b->width, 90);
}

using ReadyTickFrame = PlayTest;

TEST_F(ReadyTickFrame, GoOnTheFifthTickDealOnTheEleventhAndRoundsToTheWinPopup) {
  int64_t f0 = hl::frame();
  auto s = open<ReadyTickStage>("Test.ReadyTick");
  auto go = hl::findByName("go");
  hl::step(12);  // four ticks: count 600
  EXPECT_FALSE(go->isVisible);
  hl::step(3);  // count 500
  EXPECT_TRUE(go->isVisible);
  EXPECT_TRUE(s->actionPlayed);
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 1; }, 100));
  EXPECT_EQ(hl::frame(), f0 + 33);
  EXPECT_EQ(s->state, game::ReadyState::Play);
  EXPECT_FALSE(go->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  hl::step(10);
  press("button");  // ended on the 12th clock tick
  ASSERT_EQ(s->rounds, 1);
  EXPECT_EQ(s->roundTimes[0] % 31, 0);
  EXPECT_EQ(s->state, game::ReadyState::Wait);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_TRUE(hl::findByFile("Images/gui/perfect.png")->isVisible);
  // The ready phase again: the board and the round number show, then the deal.
  ASSERT_TRUE(hl::runUntil([&] { return hl::findByFile("Images/gui/cutboard.png")->isVisible; }, 30));
  EXPECT_TRUE(hl::findByFile("Images/gui/txtRound/2.png")->isVisible);
  EXPECT_FALSE(hl::findByFile("Images/gui/perfect.png")->isVisible);
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 2; }, 40));
  EXPECT_FALSE(hl::findByFile("Images/gui/txtRound/2.png"));
  hl::step(100);  // round 2 takes about 3.3 s
  press("button");
  EXPECT_TRUE(hl::findByFile("Images/gui/good.png")->isVisible);
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 3; }, 40));
  press("button");
  ASSERT_EQ(s->rounds, 3);
  hl::step(8);
  EXPECT_TRUE(popups.wins.empty());  // 300 ms before finishedGame
  hl::step(3);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, s->mean);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{3000, 2900, 2800, 2700, 2600}));
  EXPECT_LE(s->mean, 2600);  // a quick game: at or under the fifth bound
  EXPECT_EQ(popups.wins[0].stars, 5);
}

TEST_F(ReadyTickFrame, AClockThatRunsOutFailsAfter300msAndReplayRestartsFromStart) {
  auto s = open<ReadyTickStage>("Test.ReadyTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 1; }, 100));
  int64_t dealt = hl::frame();
  ASSERT_TRUE(hl::runUntil([&] { return s->playClock < 0; }, 200));
  // After 164 ticks the clock stands at 5100 - 5084 = 16; the 165th takes it to -15, and only a
  // value below zero ends the round.
  EXPECT_EQ(hl::frame() - dealt, 165);  // 5100 / 31
  EXPECT_EQ(hl::findByName("txtTime")->isVisible, true);
  // The text for a count below zero; a clock at exactly 0 would show 00:0.
  EXPECT_EQ(pf::headless::info(*hl::findByName("txtTime")).text, "00:00");
  EXPECT_FALSE(s->controlsAttached());
  hl::step(8);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(2);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].stage, 4);
  // Replay from the fail popup: back to "start", no rating, the lead-in again.
  auto f = popups.fails[0];
  f.group->removeSelf();
  f.onReplay();
  EXPECT_EQ(s->state, game::ReadyState::Start);
  EXPECT_FALSE(s->actionPlayed);
  // An end still marked here would make the new game ignore its pause button.
  EXPECT_FALSE(s->hasEnded());
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 2; }, 40));
  EXPECT_TRUE(s->controlsAttached());
}

TEST_F(ReadyTickFrame, PauseInWaitDoesNotReattachTheControls) {
  auto s = open<ReadyTickStage>("Test.ReadyTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 1; }, 100));
  hl::step(16);
  press("pauseButton");
  hl::step(5);
  EXPECT_FALSE(s->controlsAttached());
  popups.resume();
  EXPECT_TRUE(s->controlsAttached());
  hl::step(16);
  press("button");
  EXPECT_EQ(s->state, game::ReadyState::Wait);
  // The pause has to fall before the next deal, because the deal attaches the controls itself and
  // would hide what the resume did.
  hl::step(16);
  press("pauseButton");
  hl::step(5);
  popups.resume();
  EXPECT_FALSE(s->controlsAttached());
}

namespace {
}  // namespace

TEST_F(GameTickFrame, PauseHoldsTheThemeAndReplayFromThePausePopupStartsItOnce) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  int theme = 0;
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch)
    if (pf::audio::channelInfo(ch).file == "Sound/global/themeMusic.mp3") theme = ch;
  ASSERT_GT(theme, 0);
  hl::step(40);
  press("pauseButton");
  EXPECT_TRUE(pf::audio::isChannelPaused(theme));
  EXPECT_EQ(plays("Sound/global/blop.mp3"), 1);  // the shared click
  popups.resume();
  EXPECT_FALSE(pf::audio::isChannelPaused(theme));
  hl::step(20);
  press("pauseButton");
  hl::step(20);
  int64_t at = hl::frame();
  popups.replayFromPause();
  hl::step(60);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3", at), 1);
  int active = 0;
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch)
    active += pf::audio::channelInfo(ch).file == "Sound/global/themeMusic.mp3" ? 1 : 0;
  // One play alone would not show that the paused theme was stopped; one channel holding the file
  // does.
  EXPECT_EQ(active, 1);
}

TEST_F(GameTickFrame, SoundMusicAndVibrationOffChangeNothingElse) {
  // Set before the opening, because init already starts the theme and the action sound.
  game::G.configs.sound = game::G.configs.music = game::G.configs.vibrate = false;
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  // An absolute frame: the fresh runtime starts at 0 and the scene opens before any step.
  EXPECT_EQ(s->playStartedFrame, 33);
  press("pauseButton");
  hl::step(5);
  popups.resume();
  hl::step(20);
  press("button");
  hl::step(20);
  ASSERT_EQ(popups.wins.size(), 1u);
  for (const auto& c : pf::audio::recorded()) EXPECT_NE(c.op, "play") << c.file;
  EXPECT_EQ(pf::system::record().vibrations, 0);
}

// What a stage starts on the platform directly under its scene's owner is held by the pause as well.
TEST_F(GameTickFrame, APieceATimerAndAListenerStartedDirectlyUnderTheSceneAreFrozenByThePause) {
  auto s = open<GameTickStage>("Test.GameTick");
  ASSERT_TRUE(hl::runUntil([&] { return s->playStarts > 0; }, 100));
  auto probe = pf::display::newImage(s->view.get(), "Images/gui/ok.png", 20, 20);
  pf::TweenParams p;
  p.time = 3000;
  p.x = 300;
  pf::transition::to(s->owner(), probe, p);
  int fired = 0, frames = 0;
  // 10 ms is shorter than a frame and the timer fires at most once a frame, so three frames after
  // the resume add 3, with no catching up for the pause.
  pf::timer::performWithDelay(s->owner(), 10, [&](const pf::TimerEvent&) { ++fired; }, 0);
  pf::events::addEnterFrame(s->owner(), "probe", [&](const pf::FrameEvent&) { ++frames; });
  hl::step(3);
  press("pauseButton");
  ASSERT_TRUE(hl::runUntil([&] { return s->pauses > 0; }, 5));
  const float x = probe->x;
  const int f = fired, n = frames;
  // 90 frames are 3000 ms, the full length of the move, so a move left running would have reached
  // its end.
  hl::step(90);
  EXPECT_EQ(probe->x, x);
  EXPECT_EQ(fired, f);
  EXPECT_EQ(frames, n);
  popups.resume();
  hl::step(3);
  EXPECT_GT(probe->x, x);
  EXPECT_EQ(fired, f + 3);
  EXPECT_EQ(frames, n + 3);
}
