// Stage 7, tap the wrong answers: the question and its tiles as tables, the round's timeline, its taps
// and their ends, pause and replay around the delays, and a bot that plays it to each end.
#include <gtest/gtest.h>

#include <array>

#include "game/Stage7/Stage7Home.hpp"
#include "game/Stage7/rules.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage7_bot.hpp"
#include "support/headless_fixture.hpp"

using namespace game::Stage7;
using namespace game::Stage7::rules;

using Stage7Rules = HeadlessTest;

// The script lists one question's draws in the order they are asked for: first operand, second
// operand, sign (1 adds, 2 subtracts), the result's slot, random0, randomResult1, randomResult2. A
// refused number costs one more draw, so the third case has eleven numbers where the others have
// seven. Its second 5 is refused too, because it equals randomResult1, and the 1 after it is kept
// although it equals the result.
TEST_F(Stage7Rules, ScriptedQuestions) {
  struct Case {
    std::vector<double> draws;
    int a, b, result;
    std::array<int, 3> tile, owed;
  };
  const Case cases[] = {
      // 9 + 9 = 18 in slot 2; random0 1: slot 1 takes randomResult1 (4), slot 3 randomResult2 (7).
      {{9, 9, 1, 2, 1, 4, 7}, 9, 9, 18, {4, 18, 7}, {1, 0, 1}},
      // 5 - 5 = 0 in slot 1; random0 2: slot 3 takes randomResult1 (3), slot 2 randomResult2 (11).
      {{5, 5, 2, 1, 2, 3, 11}, 5, 5, 0, {0, 11, 3}, {0, 1, 1}},
      // 3 - b: b 7 and 4 are redrawn, then 2; randomResult1 1 equals the result and is redrawn.
      {{3, 7, 2, 4, 2, 3, 1, 1, 5, 5, 1}, 3, 2, 1, {5, 1, 1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    pf::random::script(c.draws);
    auto q = dealQuestion();
    // Nothing left over proves that the deal took as many draws as listed; a missing redraw would
    // leave a number here.
    EXPECT_EQ(pf::random::scriptedLeft(), 0u);
    pf::random::unscript();
    EXPECT_EQ(q.a, c.a);
    EXPECT_EQ(q.b, c.b);
    EXPECT_EQ(q.result, c.result);
    EXPECT_EQ(q.tile, c.tile);
    EXPECT_EQ(q.owed, c.owed);
  }
}

TEST_F(Stage7Rules, SeededQuestionsNeverGoNegativeAndOweOneOrTwoTaps) {
  pf::random::seed(77);
  for (int i = 0; i < 1000; ++i) {
    auto q = dealQuestion();
    EXPECT_GE(q.result, 0);
    EXPECT_LE(q.result, 18);
    EXPECT_EQ(q.tile[q.resultSlot - 1], q.result);
    EXPECT_NE(q.randomResult1, q.result);
    EXPECT_NE(q.randomResult2, q.randomResult1);
    // randomResult1 may not equal the result, but randomResult2 may. With result 5 and tiles 5, 8
    // and 5 just the 8 is owed, one tap; with 7 and 9 beside the 5 it is two.
    int owed = q.owed[0] + q.owed[1] + q.owed[2];
    EXPECT_EQ(owed, q.randomResult2 == q.result ? 1 : 2);
  }
}

// ---------------------------------------------------------------------------------------------------
// The scene

namespace {

namespace hl = pf::headless;
using game::ReadyState;
using game::Stage7::Stage7Home;

using playtest::plays;
const char* const kClick = "Sound/Stage7/click.mp3";
const char* const kWrong = "Sound/global/wrong.mp3";

// 2 + 3 = 5 in slot 1; tiles 7 and 9 in slots 2 and 3, one tap each.
const std::vector<double> kTwoPlusThree{2, 3, 1, 1, 1, 7, 9};
// Repeats one question's seven draws n times, so that n rounds in a row deal the same question and
// a test can tap fixed slots.
std::vector<double> deals(int n, const std::vector<double>& one = kTwoPlusThree) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.insert(v.end(), one.begin(), one.end());
  return v;
}

class Stage7Scene : public playtest::StageTest {
 protected:
  // Opens the scene with the deals drawn from `draws`; ready tick k runs on frame f0 + 3k.
  std::shared_ptr<Stage7Home> start(std::vector<double> draws = {}) {
    return openStage<Stage7Home>("Stage7.Stage7Home", std::move(draws));
  }
  void toFrame(int64_t f) { hl::step(static_cast<int>(f - hl::frame())); }
  // Steps to the next deal; returns its frame (the play clock's tick j runs on that frame + j).
  int64_t toDeal() {
    // Holding the old tile keeps its object alive, so the comparison below recognises a new deal
    // by a new object even when the picture is the same. Before the first deal this may be null,
    // and then the first tile1 ends the wait.
    auto before = hl::findByName("tile1");
    EXPECT_TRUE(hl::runUntil([&] { auto t = hl::findByName("tile1"); return t && t != before; }, 200));
    return hl::frame();
  }
  static pf::Point slot(int s) { return {std::array<float, 3>{60, 160, 260}[s - 1], game::G.H - 60}; }
  // A touch on slot `from` lifted on slot `to`, both delivered before the next frame's timers.
  static void tapQueued(int from, int to = 0, int id = 1) {
    auto a = slot(from), b = slot(to ? to : from);
    hl::touch(id, pf::TouchPhase::Began, a.x, a.y);
    hl::touch(id, pf::TouchPhase::Ended, b.x, b.y);
  }
  // Fits deals whose result is in slot 1 and whose other two tiles owe a tap apiece, such as
  // kTwoPlusThree. The fingers have different ids, so both taps can wait in the same frame's queue
  // and are judged at the same clock reading.
  void solveQueued() {
    tapQueued(2, 2, 1);
    tapQueued(3, 3, 2);
  }
};

std::string fileOf(const std::string& name) {
  auto img = std::dynamic_pointer_cast<pf::Image>(hl::findByName(name));
  return img ? img->file : "";
}

}  // namespace

TEST_F(Stage7Scene, LeadInGoOnTheFifthTickAndTheQuestionOnTheEleventh) {
  auto s = start(deals(1));
  auto go = hl::findByName("go");
  // Both edges are bracketed: ticks 4 and 5 around the first showing of the go picture, 10 and 11
  // around its end and the deal.
  for (int k : {4, 5, 10, 11}) {
    toFrame(f0 + 3 * k);
    EXPECT_EQ(go->isVisible, k >= 5 && k <= 10) << "tick " << k;
    EXPECT_EQ(hl::findByName("slot1")->isVisible, k < 11) << "tick " << k;
  }
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(s->state, ReadyState::Play);
  EXPECT_EQ(fileOf("argument1"), "Images/Stage7/2.png");
  EXPECT_EQ(fileOf("argument2"), "Images/Stage7/3.png");
  EXPECT_TRUE(hl::findByName("sum")->isVisible);
  EXPECT_FALSE(hl::findByName("sub")->isVisible);
  EXPECT_TRUE(hl::findByName("equal")->isVisible);
  EXPECT_EQ(fileOf("tile1"), "Images/Stage7/b5.png");
  EXPECT_EQ(fileOf("tile2"), "Images/Stage7/b7.png");
  EXPECT_EQ(fileOf("tile3"), "Images/Stage7/b9.png");
  EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "01:90");
}

TEST_F(Stage7Scene, TheWrongAnswersTakeOneTapEach) {
  struct Case {
    const char* what;
    std::vector<double> deal;
    std::vector<std::pair<int, int>> taps;  // (began on, ended on)
    bool solved, lost;
    // A tap that was owed plays the click; one that was not plays the wrong sound and loses the
    // round.
    int clicks, wrongs;
    std::string resultTile;  // the file in the result's slot
  };
  // In the third case the first tap uses up what tile 2 owed, so the second is wrong. In the last
  // case both touches begin on the result's tile, yet they are judged by the tiles they end on, 2
  // and 3.
  const Case cases[] = {
      {"9 + 9: both others once", {9, 9, 1, 2, 1, 4, 7}, {{1, 1}, {3, 3}}, true, false, 2, 0, "Images/Stage7/b18.png"},
      {"5 - 5: tile 0 is the result", {5, 5, 2, 1, 1, 3, 11}, {{1, 1}}, false, true, 0, 1, "Images/Stage7/b0.png"},
      {"a tile twice", kTwoPlusThree, {{2, 2}, {2, 2}}, false, true, 1, 1, "Images/Stage7/b5.png"},
      {"two result tiles: the third alone", {2, 3, 1, 1, 1, 8, 5}, {{2, 2}}, true, false, 1, 0, "Images/Stage7/b5.png"},
      {"two result tiles: one of them", {2, 3, 1, 1, 1, 8, 5}, {{3, 3}}, false, true, 0, 1, "Images/Stage7/b5.png"},
      {"lifted on another tile counts there", kTwoPlusThree, {{1, 2}, {1, 3}}, true, false, 2, 0, "Images/Stage7/b5.png"},
  };
  for (const auto& c : cases) {
    pf::audio::clearRecorded();
    auto s = start(c.deal);
    toDeal();
    int slotOfResult = s->question.resultSlot;
    EXPECT_EQ(fileOf("tile" + std::to_string(slotOfResult)), c.resultTile) << c.what;
    int id = 1;
    for (auto [from, to] : c.taps) {
      tapQueued(from, to, id++);
      hl::step(1);
    }
    EXPECT_EQ(s->roundsDone, c.solved ? 1 : 0) << c.what;
    EXPECT_EQ(plays(kClick), c.clicks) << c.what;
    EXPECT_EQ(plays(kWrong), c.wrongs) << c.what;
    EXPECT_FALSE(s->controlsAttached()) << c.what;
    // Nine frames are the 300 ms before the fail popup; a solved round must get through them
    // without one.
    hl::step(9);
    EXPECT_EQ(popups.fails.size(), c.lost ? 1u : 0u) << c.what;
    replay(s);
  }
}

TEST_F(Stage7Scene, OnlyTheTouchedTileShrinksAndOnlyTouchesBegunOnThisDealCount) {
  // In this deal the 8 in slot 2 is the one tile that owes a tap, since slot 3 shows the result 5
  // as well, so a single tap there ends the round.
  auto s = start(deals(2, {2, 3, 1, 1, 1, 8, 5}));
  toDeal();
  auto b2 = slot(2);
  hl::touch(1, pf::TouchPhase::Began, b2.x, b2.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(s->tiles[1]->width, 90 * 0.86f);
  EXPECT_FLOAT_EQ(s->tiles[0]->width, 90);
  EXPECT_FLOAT_EQ(s->tiles[2]->width, 90);
  hl::touch(1, pf::TouchPhase::Ended, b2.x, b2.y);
  hl::step(1);
  ASSERT_EQ(s->roundsDone, 1);
  // A finger held through the ready phase and lifted on the next deal's tile counts nothing.
  hl::touch(2, pf::TouchPhase::Began, b2.x, b2.y);
  toDeal();
  hl::touch(2, pf::TouchPhase::Ended, b2.x, b2.y);
  hl::step(1);
  // Slot 2 owes one tap in this deal and still does; had the lift counted, the round would be
  // over.
  EXPECT_EQ(s->counts[1], 1);
  // Begun on the background and lifted on a tile: nothing either.
  hl::touch(3, pf::TouchPhase::Began, 160, 100);
  hl::touch(3, pf::TouchPhase::Ended, b2.x, b2.y);
  hl::step(1);
  EXPECT_EQ(s->counts[1], 1);
}

TEST_F(Stage7Scene, RoundTimesRatingsAndTheWinPopupAfterRoundTen) {
  // A tick takes 31 from the clock, so the times are 0, 589, 620, 899, 930, 1178, 1209, 1891, 0
  // and 0. They lie on either side of the rating limits: 589 is perfect and 620 good, 899 good and
  // 930 ok, 1178 ok and 1209 unrated.
  const int ticks[] = {0, 19, 20, 29, 30, 38, 39, 61, 0, 0};
  const char* rated[] = {"perfect", "perfect", "good", "good", "ok", "ok", nullptr, nullptr, "perfect"};
  auto s = start(deals(10));
  int64_t d = toDeal();
  for (int r = 1; r <= 10; ++r) {
    // This frame's tick has already run, and the queued taps come before the next frame's timers,
    // so the round is timed at exactly this tick.
    toFrame(d + ticks[r - 1]);
    solveQueued();
    hl::step(1);
    ASSERT_EQ(s->roundsDone, r);
    if (r == 10) break;
    for (const char* k : {"perfect", "good", "ok"})
      EXPECT_EQ(hl::findByName(k)->isVisible, rated[r - 1] && std::string(rated[r - 1]) == k) << "round " << r;
    // The ready phase from 1000: the rating until tick 4, board and round number from tick 5, deal on 11.
    int64_t w = hl::frame();
    toFrame(w + 12);
    EXPECT_FALSE(hl::findByName("cutBoard")->isVisible);
    toFrame(w + 15);
    EXPECT_TRUE(hl::findByName("cutBoard")->isVisible);
    EXPECT_FALSE(hl::findByName("perfect")->isVisible || hl::findByName("good")->isVisible ||
                 hl::findByName("ok")->isVisible);
    ASSERT_TRUE(hl::findByFile(game::FrameGui::roundFile(r + 1)));
    EXPECT_TRUE(hl::findByFile(game::FrameGui::roundFile(r + 1))->visibleInEffect());
    toFrame(w + 33);
    d = w + 33;
    EXPECT_EQ(s->state, ReadyState::Play);
  }
  int64_t solved = hl::frame();
  EXPECT_FALSE(hl::findByName("perfect")->isVisible);
  toFrame(solved + 8);
  EXPECT_TRUE(popups.wins.empty());
  hl::step(1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 7);
  EXPECT_EQ(popups.wins[0].value, 732);  // (589 + 620 + 899 + 930 + 1178 + 1209 + 1891) / 10 = 731.6
  EXPECT_EQ(popups.wins[0].stars, 5);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{1250, 1200, 1150, 1100, 1050}));
  // A mean equal to a bound still earns its star: 1050 gives five, 1051 four, and 1250 the last
  // one.
  const std::pair<int, int> stars[] = {{1050, 5}, {1051, 4}, {1250, 1}, {1251, 0}};
  for (auto [mean, n] : stars) EXPECT_EQ(game::playScene::starsForTime(mean, game::stageFacts(7).bounds), n);
}

TEST_F(Stage7Scene, ThePlayClockRunsOutOnTick62AndTheFailPopupFollows9FramesLater) {
  auto s = start(deals(2));
  int64_t d = toDeal();
  toFrame(d + 3);
  solveQueued();  // round 1 takes 93
  hl::step(1);
  d = toDeal();
  toFrame(d + 61);
  // A round starts with 1900 on the clock, and 61 ticks of 31 leave 1900 - 1891 = 9, which one
  // more tick uses up.
  EXPECT_EQ(s->playClock, 9);
  EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "00:1");
  hl::step(1);
  EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "00:00");
  EXPECT_FALSE(s->controlsAttached());
  hl::step(8);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(1);
  ASSERT_EQ(popups.fails.size(), 1u);
  // The value comes from the solved round alone, 3 * 31 = 93; the round that ran out adds nothing.
  EXPECT_EQ(popups.fails[0].value, 93);
  EXPECT_EQ(popups.fails[0].stage, 7);
}

TEST_F(Stage7Scene, APauseHoldsTheDelayBeforeThePopupAndAReplayDropsIt) {
  for (bool replay : {false, true}) {
    auto s = start(deals(2));
    toDeal();
    tapQueued(1, 1, 1);  // the result's tile: lost, the fail popup 300 ms later
    hl::step(4);
    press("pauseButton");
    // Thirty frames are far more than the nine of the delay, so the popup would be here if the
    // delay ran on under the pause.
    hl::step(30);
    EXPECT_TRUE(popups.fails.empty());
    if (!replay) {
      popups.resume();
      EXPECT_FALSE(s->controlsAttached());
      hl::step(4);
      EXPECT_TRUE(popups.fails.empty());
      hl::step(1);
      EXPECT_EQ(popups.fails.size(), 1u);
      hl::step(60);
      EXPECT_EQ(popups.fails.size(), 1u);
      // The loop's bool hides the fixture's method of the same name, hence the `this->`.
      this->replay(s);
    } else {
      popups.replayFromPause();
      toDeal();
      // Ten frames outlast the nine-frame delay, so a popup left over from the replaced game would
      // have come up by now.
      hl::step(10);
      EXPECT_TRUE(popups.fails.empty());
      EXPECT_EQ(s->state, ReadyState::Play);
      EXPECT_TRUE(s->controlsAttached());
    }
  }
}

TEST_F(Stage7Scene, TheBotPlaysToEachEnd) {
  // Waiting 42 frames costs at least 42 * 31 = 1302 a round, above the 1250 that the last star
  // allows but still short of tick 62, where the round would be lost. The third case waits 3
  // frames and taps a result tile in round 3.
  const RoundBotCase cases[] = {
      {"slow: no star", 42, 0, true, 0},
      {"fast: five stars", 0, 0, true, 5},
      {"a result tile in round 3", 3, 3, false, 0},
  };
  for (const auto& c : cases) {
    pf::random::seed(700);
    ASSERT_NO_FATAL_FAILURE((playRoundBot<stage7bot::Bot>(c, start())));
  }
}

using Stage7Shots = playtest::RealPopupsTest;

TEST_F(Stage7Shots, MidGameAndTheFailPopup) {
  pf::random::seed(7);
  auto s = open<Stage7Home>("Stage7.Stage7Home");
  stage7bot::Bot bot;
  bot.wait = [](int) { return 6; };
  bot.play([&] { return s->roundsDone == 2; });
  ASSERT_TRUE(hl::runUntil([&] { return s->state == ReadyState::Play; }, 60));
  hl::step(4);
  EXPECT_TRUE(testsupport::shootPicture(shots, "stage7_midgame"));
  s->onReplayButtonTap();
  stage7bot::Bot loser;
  loser.missRound = 2;
  loser.play([&] { return hl::findByName("popupFail") != nullptr; });
  hl::step(60);
  ASSERT_TRUE(hl::findByName("popupFail")) << hl::dumpTree();
  EXPECT_TRUE(testsupport::shootPicture(shots, "stage7_fail_popup"));
}
