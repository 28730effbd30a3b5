// Stage 6, count the passing food: the deal, the row, the timeline and the end as tables; the round's
// timeline on the round tick, the slide and its pauses, presses, the wait, replay, and a bot that plays
// it to each end.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "game/Stage6/Stage6Home.hpp"
#include "game/Stage6/rules.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "platform/system.hpp"
#include "testkit/bot_support.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage6_bot.hpp"
#include "support/headless_fixture.hpp"

using namespace game::Stage6;
using namespace game::Stage6::rules;

using Stage6Rules = HeadlessTest;

TEST_F(Stage6Rules, ButtonsAreThreeKindsAndTheThirdIsUniform) {
  pf::random::seed(6);
  std::map<int, int> third;
  for (int i = 0; i < 6000; ++i) {
    auto b = dealButtons();
    EXPECT_NE(b[0], b[1]);
    EXPECT_NE(b[0], b[2]);
    EXPECT_NE(b[1], b[2]);
    ++third[b[2]];
  }
  ASSERT_EQ(third.size(), 6u);
  for (auto [kind, n] : third) EXPECT_NEAR(n, 1000, 150) << kind;
}

TEST_F(Stage6Rules, ScriptedButtonsPickAmongTheKindsLeft) {
  // First 3; second the 3rd of {1,2,4,5,6} = 4; third the 4th of {1,2,5,6} = 6.
  pf::random::script({3, 3, 4});
  EXPECT_EQ(dealButtons(), (std::array<int, 3>{3, 4, 6}));
  pf::random::unscript();
}

TEST_F(Stage6Rules, OwedPressesCountOnlyTheButtonsKindsInThisRow) {
  struct Case {
    std::array<int, 3> buttons;
    std::vector<int> row;
    std::array<int, 7> owed;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 4}, {0, 1, 1, 0, 0, 0, 0}},        // the third absent: leave it alone
      {{1, 2, 3}, {1, 2, 3, 3}, {0, 1, 1, 2, 0, 0, 0}},     // two of a kind: two presses
      {{5, 6, 1}, {5, 6, 5, 2, 2, 6}, {0, 0, 0, 0, 0, 2, 2}},  // kinds no button shows need none
  };
  for (const auto& c : cases) EXPECT_EQ(owedPresses(c.buttons, c.row), c.owed);
}

TEST_F(Stage6Rules, RowStartsWithTheFirstTwoButtons) {
  pf::random::script({6, 6, 2});
  auto row = dealRow({4, 1, 2}, 5);
  pf::random::unscript();
  EXPECT_EQ(row, (std::vector<int>{4, 1, 6, 6, 2}));
}

TEST_F(Stage6Rules, RowGeometry) {
  const float xs[] = {80, 175, 270, 365, 460, 555};
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(foodX(i, 320), xs[i - 1]);
  EXPECT_FLOAT_EQ(rowStartX(3, 320), -240);
  EXPECT_FLOAT_EQ(rowStartX(6, 320), -480);
  EXPECT_FLOAT_EQ(rowEndX(320), 290);
  EXPECT_EQ(slideMs(4), 5200);
}

TEST_F(Stage6Rules, TimelineByTick) {
  struct Case {
    int n, k;
    Phase phase;
  };
  const Case cases[] = {
      {3, 1, Phase::LeadIn},  {3, 10, Phase::LeadIn}, {3, 11, Phase::Pass},   {3, 44, Phase::Pass},
      {3, 45, Phase::Window}, {3, 74, Phase::Window}, {3, 75, Phase::Lost},   {6, 83, Phase::Pass},
      {6, 84, Phase::Window}, {6, 113, Phase::Window}, {6, 114, Phase::Lost},
  };
  for (const auto& c : cases) EXPECT_EQ(phaseAt(c.k, c.n), c.phase) << "n " << c.n << " tick " << c.k;
  EXPECT_EQ(windowLeft(1), 3000);
  EXPECT_EQ(windowLeft(30), 100);
}

TEST_F(Stage6Rules, RatingsRowLengthsAndEnds) {
  EXPECT_EQ(rate(999), Rating::Perfect);
  EXPECT_EQ(rate(1000), Rating::Good);
  EXPECT_EQ(rate(1999.5), Rating::Good);
  EXPECT_EQ(rate(2000), Rating::Ok);
  int n = kFirstRow;
  std::vector<int> lengths;
  for (int r = 1; r <= 10; ++r, n = nextRowLength(n)) lengths.push_back(n);
  EXPECT_EQ(lengths, (std::vector<int>{3, 4, 5, 6, 6, 6, 6, 6, 6, 6}));
  struct Case {
    int won;
    bool win;
    int stars;
  };
  const Case cases[] = {{0, false, 0}, {5, false, 0}, {6, true, 1}, {9, true, 4}, {10, true, 5}};
  for (const auto& c : cases) {
    auto e = endFor(c.won);
    EXPECT_EQ(e.win, c.win) << c.won;
    EXPECT_EQ(e.value, c.won);
    EXPECT_EQ(e.stars, c.stars);
  }
}

// ---------------------------------------------------------------------------------------------------
// The scene

namespace {

namespace hl = pf::headless;
using game::Stage6::Stage6Home;

using playtest::plays;
const char* const kPress = "Sound/Stage6/btt.mp3";

// Buttons 1 (apple), 2 (carrot), 3 (cheese): draws 1, 1, 1. A row of 3: apple, carrot, then `third`.
std::vector<double> round3(int third) { return {1, 1, 1, static_cast<double>(third)}; }

class Stage6Scene : public playtest::StageTest {
 protected:
  // Opens the scene; round tick k of the first round runs on frame f0 + 3k.
  std::shared_ptr<Stage6Home> start(std::vector<double> draws = {}) {
    return openStage<Stage6Home>("Stage6.Stage6Home", std::move(draws));
  }
  void toFrame(int64_t f) { hl::step(static_cast<int>(f - hl::frame())); }
  void toTick(int k) { toFrame(f0 + 3 * k); }
  // A press on button i (1 to 3) delivered before the next frame's timers, released a frame later.
  void press(int i, int id = 1) {
    botsupport::pressOn(hl::findByName("button" + std::to_string(i)), id);
  }
  std::string text() { return hl::info(*hl::findByName("timer")).text; }
};

}  // namespace

TEST_F(Stage6Scene, RoundTimelineForThreeFoods) {
  auto s = start(round3(5));
  auto go = hl::findByName("goImage");
  toTick(1);
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  ASSERT_TRUE(hl::findByName("button1"));
  EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(hl::findByName("button3"))->file, "Images/Stage6/a3.png");
  toTick(10);
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(s->foodRow->numChildren(), 0u);
  toTick(11);
  EXPECT_FALSE(go->isVisible);
  ASSERT_EQ(s->foodRow->numChildren(), 3u);
  EXPECT_FLOAT_EQ(s->foodRow->x, -240);
  EXPECT_TRUE(s->tapsBlocked);
  EXPECT_EQ(s->counts, (std::array<int, 7>{0, 1, 1, 0, 0, 0, 0}));
  toTick(44);
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  // The window: ticks 45 to 74, the clock from 03:0 down to 00:10; never 00:00.
  std::vector<std::string> shown;
  for (int k = 45; k <= 74; ++k) {
    toTick(k);
    shown.push_back(text());
    bool first7 = k < 52;
    EXPECT_EQ(hl::findByName("action")->isVisible, first7) << k;
    EXPECT_EQ(hl::findByName("actionImage")->isVisible, first7) << k;
    EXPECT_EQ(hl::findByFile("Images/gui/txtRound/1.png") != nullptr, first7) << k;
    if (first7) {
      EXPECT_TRUE(hl::findByFile("Images/gui/txtRound/1.png")->visibleInEffect()) << k;
    }
  }
  EXPECT_EQ(shown.front(), "03:0");
  EXPECT_EQ(shown[1], "02:90");
  EXPECT_EQ(shown[20], "01:0");
  EXPECT_EQ(shown[21], "00:90");
  EXPECT_EQ(shown.back(), "00:10");
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "00:00") == shown.end());
  EXPECT_FLOAT_EQ(s->foodRow->x, 290);
  EXPECT_FALSE(s->tapsBlocked);
  EXPECT_TRUE(popups.fails.empty());
  toTick(75);
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 0);
  EXPECT_EQ(popups.fails[0].stage, 6);
  EXPECT_EQ(s->foodRow->numChildren(), 0u);
  EXPECT_FALSE(hl::findByName("pauseButton")->isVisible);
}

TEST_F(Stage6Scene, PressesAreIgnoredWholeWhileTheRowSlidesAndAPressTooManyLosesAtTheWindowsEnd) {
  auto s = start(round3(5));  // apple, carrot, fish: apple and carrot once each, cheese none
  toTick(5);
  press(1);  // in the lead-in: counted, then the pass sets the counts again
  hl::step(1);
  EXPECT_EQ(plays(kPress), 1);
  EXPECT_EQ(s->counts[1], -1);
  toTick(12);
  ASSERT_TRUE(s->tapsBlocked);
  int vib = pf::system::record().vibrations;
  auto b1 = hl::findByName("button1");
  auto p = hl::centreOf(b1);
  hl::touch(1, pf::TouchPhase::Began, p.x, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(b1->width, 90);
  hl::touch(1, pf::TouchPhase::Ended, p.x, p.y);
  hl::step(1);
  EXPECT_EQ(plays(kPress), 1);
  EXPECT_EQ(pf::system::record().vibrations, vib);
  EXPECT_EQ(s->counts, (std::array<int, 7>{0, 1, 1, 0, 0, 0, 0}));
  toTick(52);
  ASSERT_FALSE(s->tapsBlocked);
  press(1);
  hl::step(1);
  EXPECT_EQ(pf::system::record().vibrations, vib + 1);
  press(1);  // one too many: apple at -1, the round can no longer be won
  hl::step(1);
  press(2);
  hl::step(1);
  EXPECT_EQ(plays(kPress), 4);
  EXPECT_EQ(s->counts, (std::array<int, 7>{0, -1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s->roundsWon, 0);
  toTick(74);
  EXPECT_TRUE(popups.fails.empty());
  toTick(75);
  EXPECT_EQ(popups.fails.size(), 1u);
}

TEST_F(Stage6Scene, AWonRoundRatesTheReactionWaitsASecondAndGrowsTheRow) {
  // Round 1: apple, carrot, apple (apple twice); round 2: buttons 2, 3, 4 and a row of 4.
  auto s = start({1, 1, 1, 1, 2, 2, 2, 6, 6});
  toTick(45 + 5);  // the slide has ended during the window's 6th tick
  ASSERT_FALSE(s->tapsBlocked);
  int64_t unblocked = hl::frame();
  press(1);
  hl::step(1);
  press(2);
  hl::step(1);
  EXPECT_EQ(s->roundsWon, 0);
  press(1);  // the winning press: on its touch's beginning
  EXPECT_EQ(s->roundsWon, 1);
  EXPECT_EQ(s->foodRow->numChildren(), 0u);
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  EXPECT_TRUE(hl::findByName("perfect")->isVisible);
  EXPECT_LT(s->lastReaction, 1000);
  EXPECT_GT(hl::frame(), unblocked);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_TRUE(hl::findByName("pts")->isVisible);
  ASSERT_FALSE(hl::visibleByFile("Images/gui/1.png").empty());  // the rounds-won row
  // The wait: 10 ticks of 100 ms, then the ratings go and round 2 starts with a row of 4.
  int64_t won = hl::frame();
  toFrame(won + 29);
  EXPECT_TRUE(hl::findByName("perfect")->isVisible);
  toFrame(won + 30);
  EXPECT_FALSE(hl::findByName("perfect")->isVisible);
  EXPECT_EQ(s->rowLength, 4);
  EXPECT_EQ(s->t, 0);
  int64_t r2 = hl::frame();
  toFrame(r2 + 3);
  EXPECT_FALSE(hl::findByName("goImage")->isVisible);  // no Go, no action sound after round 1
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(hl::findByName("button1"))->file, "Images/Stage6/a2.png");
  toFrame(r2 + 33);
  EXPECT_FLOAT_EQ(s->foodRow->x, -320);
  // Carrot, cheese, cake, cake: carrot and cheese once, pear none. The slide ends on tick 63; an
  // answer 2.1 s later rates ok.
  toFrame(r2 + 3 * 63);
  EXPECT_FALSE(s->tapsBlocked);
  toFrame(r2 + 3 * 84);
  press(1);
  hl::step(1);
  press(2);
  EXPECT_EQ(s->roundsWon, 2);
  EXPECT_GE(s->lastReaction, 2000);
  EXPECT_TRUE(hl::findByName("ok")->isVisible);
}

TEST_F(Stage6Scene, PausesDuringTheSlideKeepItsSpeedAndEnd) {
  auto s = start(round3(5));
  // Unpaused, the slide starts on frame 33 and ends 3900 ms later, on frame 150.
  int64_t held = 0;
  for (int at : {60, 100}) {
    toFrame(f0 + at + held);
    float x = s->foodRow->x;
    PlayTest::press("pauseButton");  // the pause holds from the press's frame on
    int64_t p = hl::frame() - 1;
    hl::step(20);
    float during = s->foodRow->x;
    hl::step(10);
    EXPECT_FLOAT_EQ(s->foodRow->x, during);
    EXPECT_TRUE(s->tapsBlocked);
    popups.resume();
    held += hl::frame() - p;
    // The speed is the row's whole way over 3900 ms: 530 units in 117 frames.
    hl::step(9);
    EXPECT_NEAR(s->foodRow->x - x, 530.0 / 117 * (9 + 1), 0.6) << "pause at " << at;
  }
  toFrame(f0 + 149 + held);
  EXPECT_TRUE(s->tapsBlocked);
  EXPECT_LT(s->foodRow->x, 290);
  hl::step(1);
  EXPECT_FALSE(s->tapsBlocked);
  EXPECT_FLOAT_EQ(s->foodRow->x, 290);
}

TEST_F(Stage6Scene, APressInThePauseFrameIsIgnoredAndAPauseInTheWindowHoldsOnlyTheClock) {
  auto s = start(round3(5));
  toTick(52);
  ASSERT_FALSE(s->tapsBlocked);
  std::string before = text();
  // The pause press and an answer in one frame: the answer is not taken.
  auto pause = hl::centreOf(hl::findByName("pauseButton"));
  auto b1 = hl::centreOf(hl::findByName("button1"));
  hl::touch(1, pf::TouchPhase::Began, pause.x, pause.y);
  hl::touch(2, pf::TouchPhase::Began, b1.x, b1.y);
  hl::step(1);
  hl::touch(1, pf::TouchPhase::Ended, pause.x, pause.y);
  hl::touch(2, pf::TouchPhase::Ended, b1.x, b1.y);
  hl::step(30);
  EXPECT_TRUE(s->isPaused());
  EXPECT_EQ(s->counts[1], 1);
  EXPECT_EQ(plays(kPress), 0);
  EXPECT_EQ(text(), before);
  EXPECT_FLOAT_EQ(s->foodRow->x, 290);
  popups.resume();
  // The millisecond clock ran on: the 30 frames count in the reaction, which rates good.
  press(1);
  hl::step(1);
  press(2);
  EXPECT_EQ(s->roundsWon, 1);
  EXPECT_GE(s->lastReaction, 1000);
  EXPECT_TRUE(hl::findByName("good")->isVisible);
}

TEST_F(Stage6Scene, TheWaitHoldsThroughAPauseAndAReplayDropsIt) {
  for (bool replay : {false, true}) {
    pf::audio::clearRecorded();
    auto s = start({1, 1, 1, 5, 1, 1, 1, 5});
    toTick(52);
    press(1);
    hl::step(1);
    press(2);
    ASSERT_EQ(s->roundsWon, 1);
    hl::step(5);
    PlayTest::press("pauseButton");
    hl::step(60);
    EXPECT_EQ(s->rowLength, 3);  // the wait has not ended
    EXPECT_TRUE(hl::findByName("perfect")->isVisible);
    if (!replay) {
      popups.resume();
      int64_t r = hl::frame();
      ASSERT_TRUE(hl::runUntil([&] { return s->rowLength == 4; }, 40));
      EXPECT_GE(hl::frame() - r, 30 - 6 - 1);  // the rest of the wait
      EXPECT_EQ(s->t, 0);
      EXPECT_EQ(s->roundsWon, 1);
      s->onReplayButtonTap();
      pf::random::unscript();
    } else {
      pf::audio::clearRecorded();
      popups.replayFromPause();
      EXPECT_EQ(s->roundsWon, 0);
      EXPECT_EQ(s->rowLength, 3);
      // The last game's count shows until the new game's first won round.
      EXPECT_FALSE(hl::visibleByFile("Images/gui/1.png").empty());
      toFrame(hl::frame() + 3 * 20);
      EXPECT_EQ(s->t, -2000);  // one round tick, never a second one from the old wait
      EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
    }
  }
}

TEST_F(Stage6Scene, TheBotPlaysToEachEnd) {
  struct Case {
    int stopAfter;
    bool win;
    int value, stars;
  };
  const Case cases[] = {{5, false, 5, 0}, {6, true, 6, 1}, {9, true, 9, 4}, {10, true, 10, 5}};
  for (const auto& c : cases) {
    pf::random::seed(600);
    auto s = start();
    stage6bot::Bot bot;
    bot.stopAfter = c.stopAfter;
    bot.wait = [](int round) { return round % 3; };
    bot.play([&] { return !popups.wins.empty() || !popups.fails.empty(); });
    hl::step(10);
    ASSERT_EQ(popups.wins.size() + popups.fails.size(), 1u) << c.stopAfter;
    if (c.win) {
      ASSERT_EQ(popups.wins.size(), 1u);
      EXPECT_EQ(popups.wins[0].value, c.value);
      EXPECT_EQ(popups.wins[0].stars, c.stars);
      EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{6, 7, 8, 9, 10}));
    } else {
      ASSERT_EQ(popups.fails.size(), 1u);
      EXPECT_EQ(popups.fails[0].value, c.value);
    }
    for (auto& w : popups.wins) w.group->removeSelf();
    for (auto& f : popups.fails) f.group->removeSelf();
    popups.wins.clear();
    popups.fails.clear();
    s->onReplayButtonTap();
  }
}

using Stage6Shots = playtest::RealPopupsTest;

TEST_F(Stage6Shots, MidGameTheWindowAndTheFailPopup) {
  pf::random::seed(66);
  auto s = open<Stage6Home>("Stage6.Stage6Home");
  stage6bot::Bot bot;
  // Mid-game: round 3's row halfway across.
  bot.play([&] { return s->roundsWon == 2; });
  ASSERT_TRUE(hl::runUntil([&] { return s->foodRow->numChildren() > 0 && s->foodRow->x > -40; }, 300));
  EXPECT_TRUE(testsupport::shootPicture(shots, "stage6_midgame"));
  ASSERT_TRUE(hl::runUntil([&] { return hl::findByName("timer")->isVisible; }, 300));
  hl::step(2);
  EXPECT_TRUE(testsupport::shootPicture(shots, "stage6_window"));
  s->onReplayButtonTap();
  stage6bot::Bot loser;
  loser.stopAfter = 2;
  loser.play([&] { return hl::findByName("popupFail") != nullptr; });
  hl::step(60);
  ASSERT_TRUE(hl::findByName("popupFail")) << hl::dumpTree();
  EXPECT_TRUE(testsupport::shootPicture(shots, "stage6_fail_popup"));
}
