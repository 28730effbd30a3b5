// Stage 5, tap the colour: the deal and round limits as tables, the round's timeline, its taps and
// their ends, pause and replay around the delays, and a bot that plays it to each end.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "game/Stage5/Stage5Home.hpp"
#include "game/Stage5/rules.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage5_bot.hpp"
#include "support/headless_fixture.hpp"

using namespace game::Stage5;
using namespace game::Stage5::rules;

using Stage5Rules = HeadlessTest;

TEST_F(Stage5Rules, SlotTableOfTheDeal) {
  // random1 1 (blue) in slot random2; random3 2 and random4 3, three different colours.
  struct Case {
    int random0, random2;
    std::array<int, 3> colour;
  };
  const Case cases[] = {
      {1, 1, {1, 3, 2}}, {2, 1, {1, 2, 3}}, {1, 2, {2, 1, 3}},
      {2, 2, {3, 1, 2}}, {1, 3, {2, 3, 1}}, {2, 3, {3, 2, 1}},
  };
  for (const auto& c : cases) {
    auto d = layColours(c.random0, 1, c.random2, 2, 3);
    EXPECT_EQ(d.colour, c.colour) << "random0 " << c.random0 << " random2 " << c.random2;
    std::array<int, 3> owed{};
    owed[c.random2 - 1] = 2;
    EXPECT_EQ(d.owed, owed);
  }
}

TEST_F(Stage5Rules, TwoButtonsOfTheShownColourOweOneTapEach) {
  for (int random2 = 1; random2 <= 3; ++random2)
    for (int random0 = 1; random0 <= 2; ++random0) {
      auto d = layColours(random0, 4, random2, 2, 4);
      int shown = 0, sum = 0;
      for (int s = 0; s < 3; ++s) {
        sum += d.owed[s];
        if (d.colour[s] == 4) {
          ++shown;
          EXPECT_EQ(d.owed[s], 1);
        } else {
          EXPECT_EQ(d.owed[s], 0);
        }
      }
      EXPECT_EQ(shown, 2);
      EXPECT_EQ(sum, 2);
    }
}

TEST_F(Stage5Rules, DrawsComeInOrderAndRedrawTheirClashes) {
  // random1 3, random0 2, random2 1; random3 3 clashes with random1, then 5; random4 5 clashes, then 3.
  pf::random::script({3, 2, 1, 3, 5, 5, 3});
  auto d = dealColours();
  EXPECT_EQ(pf::random::scriptedLeft(), 0u);
  pf::random::unscript();
  EXPECT_EQ(d.random1, 3);
  EXPECT_EQ(d.random3, 5);
  EXPECT_EQ(d.random4, 3);
  EXPECT_EQ(d.colour, (std::array<int, 3>{3, 5, 3}));
  EXPECT_EQ(d.owed, (std::array<int, 3>{1, 0, 1}));
}

TEST_F(Stage5Rules, SeededDealsAlwaysTakeTwoTaps) {
  pf::random::seed(55);
  for (int i = 0; i < 500; ++i) {
    auto d = dealColours();
    EXPECT_EQ(d.owed[0] + d.owed[1] + d.owed[2], 2);
    EXPECT_NE(d.random3, d.random1);
    EXPECT_NE(d.random4, d.random3);
    EXPECT_EQ(d.colour[d.random2 - 1], d.random1);
  }
}

TEST_F(Stage5Rules, RoundLimitsFallFromRoundSeven) {
  const int limits[] = {1600, 1600, 1600, 1600, 1600, 1600, 1500, 1400, 1300, 1200};
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(roundLimit(r), limits[r - 1]) << r;
}

// ---------------------------------------------------------------------------------------------------
// The scene

namespace {

namespace hl = pf::headless;
using game::ReadyState;

using playtest::plays;
const char* const kOk = "Sound/Stage5/Stagte5__wo.mp3";
const char* const kWrong = "Sound/global/wrong.mp3";

class Stage5Scene : public playtest::StageTest {
 protected:
  // Opens the scene with every deal drawn from `draws` (five per deal: random1, random0, random2,
  // random3, random4); ready tick k runs on frame f0 + 3k.
  std::shared_ptr<Stage5Home> start(std::vector<double> draws = {}) {
    return openStage<Stage5Home>("Stage5.Stage5Home", std::move(draws));
  }
  void toFrame(int64_t f) { hl::step(static_cast<int>(f - hl::frame())); }
  // Steps to the next deal; returns its frame (the round clock's tick j runs on that frame + j).
  int64_t toDeal(const std::shared_ptr<Stage5Home>& s) {
    auto before = hl::findByName("slot1");
    EXPECT_TRUE(hl::runUntil([&] { auto b = hl::findByName("slot1"); return b && b != before; }, 200));
    return hl::frame();
  }
  static pf::Point slot(int s) { return {std::array<float, 3>{55, 160, 265}[s - 1], game::G.H - 55}; }
  // A touch on slot `from` lifted on slot `to`, both delivered before the next frame's timers.
  static void tapQueued(int from, int to = 0, int id = 1) {
    auto a = slot(from), b = slot(to ? to : from);
    hl::touch(id, pf::TouchPhase::Began, a.x, a.y);
    hl::touch(id, pf::TouchPhase::Ended, b.x, b.y);
  }
};

// Five draws of a deal: blue (1) shown in slot 1 owing two taps, green and purple beside it.
const std::vector<double> kBlueTwice{1, 2, 1, 2, 3};
std::vector<double> deals(int n, const std::vector<double>& one = kBlueTwice) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.insert(v.end(), one.begin(), one.end());
  return v;
}

}  // namespace

using game::Stage5::Stage5Home;

TEST_F(Stage5Scene, LeadInGoOnTheSixthTickDealOnTheEleventhAndPlaceholdersThroughout) {
  auto s = start(deals(1));
  auto go = hl::findByName("go");
  for (int k : {1, 5, 6, 10, 11}) {
    toFrame(f0 + 3 * k);
    EXPECT_EQ(go->isVisible, k >= 6 && k <= 10) << "tick " << k;
    EXPECT_EQ(plays("Sound/global/action.mp3"), k >= 6 ? 1 : 0) << "tick " << k;
    EXPECT_EQ(s->state, k < 11 ? ReadyState::Start : ReadyState::Play);
    for (int p = 1; p <= 3; ++p) {
      auto ph = hl::findByName("placeholder" + std::to_string(p));
      EXPECT_TRUE(ph->visibleInEffect());
      EXPECT_FLOAT_EQ(ph->alpha, 0.5f);
    }
  }
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  EXPECT_TRUE(hl::findByFile("Images/Stage5/blue.png")->visibleInEffect());
  EXPECT_EQ(std::dynamic_pointer_cast<pf::Image>(hl::findByName("slot2"))->file, "Images/Stage5/btnGreen.png");
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "01:60");
}

TEST_F(Stage5Scene, TapsAreJudgedAtTheirEndsOnTheDealtButtons) {
  struct Case {
    const char* what;
    std::vector<double> deal;
    std::vector<std::pair<int, int>> taps;  // (began on, ended on)
    bool solved, lost;
    int oks, wrongs;
  };
  const Case cases[] = {
      {"two on the one button", kBlueTwice, {{1, 1}, {1, 1}}, true, false, 2, 0},
      {"another colour", kBlueTwice, {{1, 1}, {2, 2}}, false, true, 1, 1},
      {"red on slots 2 and 3: one each", {4, 1, 2, 1, 4}, {{2, 2}, {3, 3}}, true, false, 2, 0},
      {"red twice on one of two", {4, 1, 2, 1, 4}, {{2, 2}, {2, 2}}, false, true, 1, 1},
      {"lifted on another button counts there", kBlueTwice, {{2, 1}, {3, 1}}, true, false, 2, 0},
  };
  for (const auto& c : cases) {
    pf::audio::clearRecorded();
    auto s = start(c.deal);
    toDeal(s);
    int id = 1;
    for (auto [from, to] : c.taps) {
      tapQueued(from, to, id++);
      hl::step(1);
    }
    EXPECT_EQ(s->roundsDone, c.solved ? 1 : 0) << c.what;
    EXPECT_EQ(plays(kOk), c.oks) << c.what;
    EXPECT_EQ(plays(kWrong), c.wrongs) << c.what;
    EXPECT_FALSE(s->controlsAttached()) << c.what;
    hl::step(9);
    EXPECT_EQ(popups.fails.size(), c.lost ? 1u : 0u) << c.what;
    if (c.lost) {
      EXPECT_EQ(popups.fails.back().stage, 5);
      EXPECT_EQ(popups.fails.back().value, 0);  // nothing solved yet
    }
    replay(s);
  }
}

TEST_F(Stage5Scene, OnlyTouchesBegunOnThisDealsButtonsCount) {
  auto s = start(deals(2));
  int64_t d = toDeal(s);
  (void)d;
  // Begun on the background, lifted on the button: nothing.
  auto b1 = slot(1);
  hl::touch(1, pf::TouchPhase::Began, 160, 200);
  hl::touch(1, pf::TouchPhase::Ended, b1.x, b1.y);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 2);
  EXPECT_EQ(plays(kOk), 0);
  // Begun on the button, lifted off every button: nothing, and the button has its size back.
  hl::touch(2, pf::TouchPhase::Began, b1.x, b1.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(s->slotButtons[0]->width, 90 * 0.86f);
  hl::touch(2, pf::TouchPhase::Ended, 160, 200);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 2);
  EXPECT_FLOAT_EQ(s->slotButtons[0]->width, 90);
  // Solve, then hold a finger on the old button through the wait and lift it on the new one.
  tapQueued(1, 1, 3);
  tapQueued(1, 1, 4);
  hl::step(1);
  ASSERT_EQ(s->roundsDone, 1);
  hl::touch(5, pf::TouchPhase::Began, b1.x, b1.y);
  toDeal(s);
  hl::touch(5, pf::TouchPhase::Ended, b1.x, b1.y);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 2);
}

TEST_F(Stage5Scene, LongestSolvableRoundAndTheLosingTickPerLimit) {
  // Round r is reached by solving the ones before at once; then its clock runs `ticks` ticks.
  struct Case {
    int round, limit, lastSolvable, losingTick;
  };
  const Case cases[] = {{1, 1600, 1581, 52}, {7, 1500, 1488, 49}, {8, 1400, 1395, 46},
                        {9, 1300, 1271, 42}, {10, 1200, 1178, 39}};
  for (bool solve : {true, false})
    for (const auto& c : cases) {
      auto s = start(deals(c.round));
      for (int r = 1; r < c.round; ++r) {
        toDeal(s);
        tapQueued(1, 1, 1);
        tapQueued(1, 1, 2);
      }
      int64_t d = toDeal(s);
      EXPECT_EQ(s->playClock, c.limit);
      tapQueued(1, 1, 1);
      toFrame(d + c.losingTick - 1);
      if (solve) {
        tapQueued(1, 1, 2);  // ends before tick losingTick
        hl::step(1);
        EXPECT_EQ(s->roundsDone, c.round) << "round " << c.round;
        EXPECT_EQ(s->total, c.lastSolvable) << "round " << c.round;  // the rounds before took 0
      } else {
        toFrame(d + c.losingTick);
        EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "00:00") << "round " << c.round;
        EXPECT_FALSE(s->controlsAttached());
        toFrame(d + c.losingTick + 8);
        EXPECT_TRUE(popups.fails.empty());
        hl::step(1);
        ASSERT_EQ(popups.fails.size(), 1u) << "round " << c.round;
        EXPECT_EQ(popups.fails[0].value, 0);  // every earlier round took 0
      }
      replay(s);
    }
}

TEST_F(Stage5Scene, RatingsBetweenRoundsAndTheWinPopupAfterRoundTen) {
  // Round r solved after ticks[r] clock ticks: 31 nominal ms each.
  const int ticks[] = {19, 20, 29, 30, 38, 39, 0, 0, 0, 0};
  const char* rated[] = {"perfect", "good", "good", "ok", "ok", nullptr};
  auto s = start(deals(10));
  int64_t d = toDeal(s);
  for (int r = 1; r <= 10; ++r) {
    toFrame(d + ticks[r - 1]);
    tapQueued(1, 1, 1);
    tapQueued(1, 1, 2);
    hl::step(1);
    ASSERT_EQ(s->roundsDone, r);
    EXPECT_EQ(s->state, ReadyState::Wait);
    if (r == 10) break;
    if (r <= 6) {
      for (const char* k : {"perfect", "good", "ok"})
        EXPECT_EQ(hl::findByName(k)->isVisible, rated[r - 1] && std::string(rated[r - 1]) == k) << "round " << r;
    }
    // The ready phase from 800: the rating until tick 3, board and round number from tick 4, deal on tick 9.
    int64_t w = hl::frame();
    toFrame(w + 9);
    EXPECT_FALSE(hl::findByName("cutBoard")->isVisible);
    toFrame(w + 12);
    EXPECT_TRUE(hl::findByName("cutBoard")->isVisible);
    EXPECT_FALSE(hl::findByName("perfect")->isVisible || hl::findByName("good")->isVisible ||
                 hl::findByName("ok")->isVisible);
    auto number = hl::findByFile(game::FrameGui::roundFile(r + 1));
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->visibleInEffect());
    EXPECT_EQ(s->state, ReadyState::Wait);
    toFrame(w + 27);
    d = w + 27;
    EXPECT_EQ(s->state, ReadyState::Play);
    EXPECT_FALSE(hl::findByFile(game::FrameGui::roundFile(r + 1)));
  }
  // Round 10: no rating, no board; the win popup 300 ms after the solving tap.
  int64_t solved = hl::frame();
  EXPECT_FALSE(hl::findByName("perfect")->isVisible);
  toFrame(solved + 8);
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_FALSE(hl::findByName("cutBoard")->isVisible);
  hl::step(1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 5);
  EXPECT_EQ(popups.wins[0].value, 543);  // (589 + 620 + 899 + 930 + 1178 + 1209) / 10, a half up
  EXPECT_EQ(popups.wins[0].stars, 5);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{850, 800, 750, 700, 650}));
}

TEST_F(Stage5Scene, MeanToStarsAndTheFailValue) {
  const game::playScene::StarBounds b = game::stageFacts(5).bounds;
  const std::pair<int, int> cases[] = {{650, 5}, {651, 4}, {850, 1}, {851, 0}};
  for (auto [mean, stars] : cases) EXPECT_EQ(game::playScene::starsForTime(mean, b), stars) << mean;
  // Losing round 3 after rounds of 62 and 93: the fail popup gets their mean, 78.
  auto s = start(deals(3));
  for (int k : {2, 3}) {
    int64_t d = toDeal(s);
    toFrame(d + k);
    tapQueued(1, 1, 1);
    tapQueued(1, 1, 2);
    hl::step(1);
  }
  toDeal(s);
  tapQueued(2, 2, 1);
  hl::step(10);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 78);
  EXPECT_EQ(popups.fails[0].stage, 5);
}

TEST_F(Stage5Scene, APauseHoldsTheDelayBeforeThePopupAndAReplayDropsIt) {
  for (bool replay : {false, true}) {
    auto s = start(deals(2));
    toDeal(s);
    tapQueued(2, 2, 1);  // a wrong colour: lost, the fail popup 300 ms later
    hl::step(4);
    press("pauseButton");
    hl::step(30);
    EXPECT_TRUE(popups.fails.empty());
    if (!replay) {
      popups.resume();
      EXPECT_FALSE(s->controlsAttached());
      // 4 frames of the delay ran before the pause; the rest runs after the resume.
      hl::step(4);
      EXPECT_TRUE(popups.fails.empty());
      hl::step(1);
      EXPECT_EQ(popups.fails.size(), 1u);
      hl::step(60);
      EXPECT_EQ(popups.fails.size(), 1u);
      this->replay(s);
    } else {
      popups.replayFromPause();
      int64_t d = toDeal(s);
      EXPECT_TRUE(popups.fails.empty());
      hl::step(10);
      press("pauseButton");
      hl::step(30);
      popups.resume();
      // Only the new round's own clock ends it, once it has run out (52 ticks) and 300 ms more.
      hl::step(10);
      EXPECT_TRUE(popups.fails.empty());
      ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 60));
      EXPECT_EQ(s->playClock, 1600 - 52 * 31);
      EXPECT_GE(hl::frame() - d - 30, 52 + 9);
    }
  }
}

TEST_F(Stage5Scene, TheBotPlaysToEachEnd) {
  const RoundBotCase cases[] = {
      {"slow: no star", 30, 0, true, 0},
      {"fast: five stars", 0, 0, true, 5},
      {"a wrong colour in round 4", 3, 4, false, 0},
  };
  for (const auto& c : cases) {
    pf::random::seed(500);
    ASSERT_NO_FATAL_FAILURE((playRoundBot<stage5bot::Bot>(c, start())));
  }
}

using Stage5Shots = playtest::RealPopupsTest;

TEST_F(Stage5Shots, MidGameAndTheFailPopup) {
  pf::random::seed(5);
  auto s = open<Stage5Home>("Stage5.Stage5Home");
  stage5bot::Bot bot;
  bot.wait = [](int) { return 6; };
  // Mid-game: round 3 dealt, one tap given.
  bot.play([&] { return s->roundsDone == 2; });
  ASSERT_TRUE(hl::runUntil([&] { return s->state == ReadyState::Play; }, 60));
  hl::step(4);
  auto mid = testsupport::shootPicture(shots, "stage5_midgame");
  ASSERT_TRUE(mid);
  // The fail popup after a wrong colour, in a replayed game.
  s->onReplayButtonTap();
  stage5bot::Bot loser;
  loser.missRound = 2;
  loser.play([&] { return hl::findByName("popupFail") != nullptr; });
  hl::step(60);
  ASSERT_TRUE(hl::findByName("popupFail")) << hl::dumpTree();
  EXPECT_TRUE(testsupport::shootPicture(shots, "stage5_fail_popup"));
}
