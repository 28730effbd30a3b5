// Stage 8, dish tower: the tap rule, the dishes, the count-up clock and the result in whole seconds.
#include <gtest/gtest.h>

#include "game/Stage8/rules.hpp"
#include "game/playScene.hpp"

namespace rules = game::Stage8::rules;
using Kind = rules::Tap::Kind;

TEST(Stage8Rules, DishesShrinkByATenthAndStackTwentyApart) {
  const float w[] = {108, 96, 84, 72, 60}, h[] = {81, 72, 63, 54, 45};
  for (int i = 1; i <= rules::kDishes; ++i) {
    EXPECT_FLOAT_EQ(rules::dishWidth(i), w[i - 1]) << i;
    EXPECT_FLOAT_EQ(rules::dishHeight(i), h[i - 1]) << i;
    EXPECT_FLOAT_EQ(rules::startY(i, 344), 344.0f - 20.0f * static_cast<float>(i - 1)) << i;
  }
}

TEST(Stage8Rules, TapTable) {
  struct Case {
    std::optional<int> marked, top;
    Kind kind;
    float alpha;
  } cases[] = {
      {3, 4, Kind::Keep, 0.7f},          // a narrower dish on top: nothing moves
      {3, 2, Kind::MoveOnto, 0.5f},      // onto a wider dish
      {3, std::nullopt, Kind::MoveToFoot, 0.7f},
      {5, 1, Kind::MoveOnto, 0.5f},
      {std::nullopt, 2, Kind::Mark, 0.7f},
      {std::nullopt, std::nullopt, Kind::UnmarkAll, 1.0f},
  };
  for (const auto& c : cases) {
    auto t = rules::judgeTap(c.marked, c.top);
    EXPECT_EQ(t.kind, c.kind) << c.marked.value_or(0) << "/" << c.top.value_or(0);
    EXPECT_FLOAT_EQ(t.startAlpha, c.alpha);
  }
}

TEST(Stage8Rules, ClockStartsOnTickNineAndResultIsWholeSecondsPlusOne) {
  EXPECT_EQ(rules::firstPlayTick(), 9);
  EXPECT_EQ(rules::elapsedAfterTick(8), 0);
  EXPECT_EQ(rules::elapsedAfterTick(9), 123);
  EXPECT_EQ(rules::elapsedAfterTick(170), 123 * 162);  // 19926
  const game::playScene::StarBounds b{40, 35, 30, 25, 20};
  struct Case {
    int elapsed, seconds, stars;
  } cases[] = {{0, 1, 5},       {19926, 20, 5}, {20049, 21, 4}, {24969, 25, 4}, {25092, 26, 3},
               {39975, 40, 1},  {39999, 40, 1}, {40000, 41, 0}, {40098, 41, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::resultSeconds(c.elapsed), c.seconds) << c.elapsed;
    EXPECT_EQ(game::playScene::starsForTime(rules::resultSeconds(c.elapsed), b), c.stars) << c.elapsed;
  }
}

// --- the scene ---------------------------------------------------------------------------------------

#include "game/Stage8/Stage8Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/system.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage8_bot.hpp"

using namespace playtest;
using game::Stage8::Stage8Home;
namespace hl = pf::headless;

namespace {

class Stage8Test : public StageTest {
 protected:
  std::shared_ptr<Stage8Home> start() {
    return openStage<Stage8Home>("Stage8.Stage8Home");
  }
  // Game tick k (100 ms) runs on frame f0 + 3k.
  void toTick(int k) { hl::step(static_cast<int>(f0 + 3 * k - hl::frame())); }
  std::shared_ptr<pf::DisplayObject> dish(int i) { return hl::findByName("dish" + std::to_string(i)); }
  float xOf(int i) { return hl::info(*dish(i)).position.x; }
  std::string clock() { return hl::info(*hl::findByName("scoreText")).text; }
  int pops() { return plays("Sound/Stage8/pop.mp3"); }
};

}  // namespace

TEST_F(Stage8Test, LeadInThenTheClockCountsUpOneTickBehindWhateverMovedBefore) {
  auto s = start();
  auto go = hl::findByName("goImage");
  toTick(1);
  EXPECT_EQ(s->leadIn, 61000 - 123);
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  EXPECT_FALSE(hl::findByName("scoreText")->isVisible);
  stage8bot::tapPole(1);  // a move during the lead-in stays, and the clock still starts from "00:0"
  hl::step(1);
  stage8bot::tapPole(3);
  toTick(8);
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(s->elapsed, 0);
  EXPECT_FLOAT_EQ(xOf(5), 270);
  toTick(9);
  EXPECT_FALSE(go->isVisible);
  EXPECT_TRUE(hl::findByName("scoreText")->isVisible);
  EXPECT_TRUE(hl::findByFile("Images/gui/bgroundTime.png")->isVisible);
  EXPECT_EQ(clock(), "00:0");
  toTick(10);
  EXPECT_EQ(clock(), "00:12");
  toTick(11);
  EXPECT_EQ(clock(), "00:25");
  EXPECT_EQ(s->elapsed, 3 * 123);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
}

TEST_F(Stage8Test, DishesStartStackedOnTheLeftPoleWidestAtTheFoot) {
  start();
  const float foot = game::G.Y + 60;
  for (int i = 1; i <= 5; ++i) {
    auto in = hl::info(*dish(i));
    EXPECT_FLOAT_EQ(in.position.x, 50);
    EXPECT_FLOAT_EQ(in.position.y, foot - 20.0f * static_cast<float>(i - 1));
    EXPECT_FLOAT_EQ(in.width, rules::dishWidth(i));
    EXPECT_FLOAT_EQ(in.height, rules::dishHeight(i));
    if (i > 1) {
      EXPECT_GT(in.zIndex, hl::info(*dish(i - 1)).zIndex);  // narrower over wider
    }
  }
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("rightButton")).position.y, game::G.H - 60);
}

// The tap rule in the scene, played during the lead-in.
TEST_F(Stage8Test, MarkMoveKeepAndPutBack) {
  auto s = start();
  hl::step(1);
  stage8bot::tapPole(1);  // marks dish 5
  hl::step(1);
  EXPECT_TRUE(s->dishes[4].light);
  EXPECT_FLOAT_EQ(dish(5)->alpha, 0.7f);
  EXPECT_FLOAT_EQ(xOf(5), 50);  // a marked dish does not move

  stage8bot::tapPole(1);  // its own pole: it goes back where it stood
  EXPECT_FALSE(s->dishes[4].light);
  hl::step(4);
  EXPECT_FLOAT_EQ(xOf(5), 50);
  EXPECT_FLOAT_EQ(hl::info(*dish(5)).position.y, game::G.Y + 60 - 80);
  EXPECT_FLOAT_EQ(dish(5)->alpha, 1);

  stage8bot::tapPole(1);
  hl::step(1);
  stage8bot::tapPole(3);  // to the empty right pole: starts at 0.7, lands at the foot
  EXPECT_FLOAT_EQ(dish(5)->alpha, 0.7f);
  hl::step(4);
  EXPECT_FLOAT_EQ(xOf(5), 270);
  EXPECT_FLOAT_EQ(hl::info(*dish(5)).position.y, game::G.Y + 60);
  EXPECT_FLOAT_EQ(dish(5)->alpha, 1);

  stage8bot::tapPole(1);  // marks dish 4
  hl::step(1);
  stage8bot::tapPole(3);  // dish 5 on the right is narrower: nothing moves, dish 4 stays marked
  hl::step(4);
  EXPECT_TRUE(s->dishes[3].light);
  EXPECT_FLOAT_EQ(xOf(4), 50);
  stage8bot::tapPole(2);  // a later tap where it may go still moves it
  EXPECT_FLOAT_EQ(dish(4)->alpha, 0.7f);
  hl::step(4);
  EXPECT_FLOAT_EQ(xOf(4), 160);

  stage8bot::tapPole(3);  // marks dish 5 on the right
  hl::step(1);
  stage8bot::tapPole(2);  // onto dish 4: starts at 0.5, lands 20 above it
  EXPECT_FLOAT_EQ(dish(5)->alpha, 0.5f);
  hl::step(4);
  EXPECT_FLOAT_EQ(xOf(5), 160);
  EXPECT_FLOAT_EQ(hl::info(*dish(5)).position.y, hl::info(*dish(4)).position.y - 20);

  const int before = pops(), vibrations = pf::system::record().vibrations;
  auto right = hl::findByName("rightButton");
  auto p = hl::centreOf(right);
  hl::touch(5, "began", p.x, p.y);  // nothing marked, an empty pole: only the pop, a buzz and the shrink
  hl::step(1);
  EXPECT_EQ(pops(), before + 1);
  EXPECT_EQ(pf::system::record().vibrations, vibrations + 1);
  EXPECT_FLOAT_EQ(right->width, 90 * 0.86f);
  hl::touch(5, "ended", p.x, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(right->width, 90);
  for (auto& d : s->dishes) EXPECT_FALSE(d.light);
}

TEST_F(Stage8Test, TapsDuringAMoveAreNotAnsweredAndThePoleThatStartedItGetsItsSizeBack) {
  auto s = start();
  hl::step(1);
  stage8bot::tapPole(1);
  hl::step(1);
  auto centre = hl::findByName("centerButton");
  auto right = hl::findByName("rightButton");
  auto p = hl::centreOf(right);
  hl::touch(5, "began", p.x, p.y);
  hl::step(1);  // the move starts while the pole is held
  EXPECT_FLOAT_EQ(right->width, 90 * 0.86f);
  ASSERT_TRUE(s->moving);
  const int popsBefore = pops();
  const int vibrationsBefore = pf::system::record().vibrations;
  auto q = hl::centreOf(centre);
  hl::touch(6, "began", q.x, q.y);
  hl::step(1);
  EXPECT_EQ(pops(), popsBefore);
  EXPECT_EQ(pf::system::record().vibrations, vibrationsBefore);
  EXPECT_FLOAT_EQ(centre->width, 90);
  hl::touch(6, "ended", q.x, q.y);
  hl::touch(5, "ended", p.x, p.y);  // released during the move
  hl::step(1);
  EXPECT_FLOAT_EQ(right->width, 90);
  hl::step(3);
  EXPECT_FALSE(s->moving);
  EXPECT_FLOAT_EQ(xOf(5), 270);
  for (auto& d : s->dishes) EXPECT_FALSE(d.light);  // the refused tap marked nothing
}

class Stage8Bot : public Stage8Test, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Thirty moves at once, then the last one once the clock shows the wanted time: the value is the
// whole seconds of the elapsed count plus one.
TEST_P(Stage8Bot, SolvesInThirtyOneMovesForTheSecondsAndStars) {
  auto [seconds, stars] = GetParam();
  start();
  stage8bot::Bot bot;
  // The last move lands one tick after the tap, by when the elapsed count is 246 above the clock.
  bot.lastMoveFrom = (seconds - 1) * 1000 - 246 + 123;
  ASSERT_TRUE(bot.play());
  hl::step(1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 8);
  EXPECT_EQ(popups.wins[0].value, seconds);
  EXPECT_EQ(popups.wins[0].stars, stars);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{40, 35, 30, 25, 20}));
}

INSTANTIATE_TEST_SUITE_P(Stage8, Stage8Bot,
                         ::testing::Values(std::pair{20, 5}, std::pair{21, 4}, std::pair{40, 1}, std::pair{41, 0}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& i) { return "Seconds" + std::to_string(i.param.first) + "Stars" + std::to_string(i.param.second); });

TEST_F(Stage8Test, TheFastestGameTakesThirtyOneMovesAndWinsOnceTheLastLands) {
  auto s = start();
  stage8bot::Bot bot;
  int moves = 0;
  bot.beforeMove = [&](int m) {
    moves = m + 1;
    EXPECT_TRUE(popups.wins.empty()) << "before move " << m + 1;
  };
  ASSERT_TRUE(bot.play());
  EXPECT_EQ(moves, rules::kMinimumMoves);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, rules::resultSeconds(s->elapsed));
  EXPECT_EQ(popups.wins[0].stars, 5);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_EQ(s->liveTimers(), 0);
  const int64_t elapsed = s->elapsed;
  hl::step(30);
  EXPECT_EQ(s->elapsed, elapsed);
  EXPECT_EQ(popups.wins.size(), 1u);
}

// The last move finishes under the pause popup; the win test waits for the resume, and the elapsed
// count stands still meanwhile.
TEST_F(Stage8Test, APauseDuringTheLastMoveHoldsTheWinUntilTheResume) {
  auto s = start();
  stage8bot::Bot bot;
  bot.beforeMove = [&](int m) {
    if (m != 30) return;
    stage8bot::tapPole(1);
    hl::step(1);
    stage8bot::tapPole(3);
    ASSERT_TRUE(s->moving);
    hl::pressObject(hl::findByName("pauseButton"));
  };
  EXPECT_FALSE(bot.play());  // its last move was made for it
  hl::step(20);
  EXPECT_FALSE(s->moving);
  EXPECT_FLOAT_EQ(xOf(1), 270);
  EXPECT_TRUE(popups.wins.empty());
  const int elapsed = s->elapsed;
  hl::step(60);
  EXPECT_EQ(s->elapsed, elapsed);
  EXPECT_TRUE(popups.wins.empty());
  popups.resume();
  hl::step(1);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, rules::resultSeconds(elapsed));
}

TEST_F(Stage8Test, AReplayDuringAMoveLeavesNothingOfItInTheNewGame) {
  auto s = start();
  hl::step(30);
  stage8bot::tapPole(1);
  hl::step(1);
  stage8bot::tapPole(3);
  ASSERT_TRUE(s->moving);
  press("replayButton");
  hl::step(6);
  EXPECT_FALSE(s->moving);
  for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(xOf(i), 50) << i;
  EXPECT_EQ(s->elapsed, 0);
  EXPECT_FALSE(hl::findByFile("Images/gui/bgroundTime.png")->isVisible);
  EXPECT_EQ(hl::findAllByName("dish5").size(), 1u);
  // Each tap is answered once: one pop, one mark.
  const int before = pops();
  stage8bot::tapPole(1);
  EXPECT_EQ(pops(), before + 1);
  EXPECT_TRUE(s->dishes[4].light);
  stage8bot::tapPole(2);
  hl::step(4);
  EXPECT_EQ(pops(), before + 2);
  EXPECT_FLOAT_EQ(xOf(5), 160);
}

class Stage8Screens : public RealPopupsTest {};

TEST_F(Stage8Screens, MidGameAndTheWinPopup) {
  open<Stage8Home>("Stage8.Stage8Home");
  stage8bot::Bot bot;
  bot.beforeMove = [&](int m) {
    if (m != 12) return;
    stage8bot::tapPole(2);  // the top of the middle pole marked
    hl::step(12);
    shoot("stage8_midgame");
    stage8bot::tapPole(2);
    hl::step(4);
  };
  ASSERT_TRUE(bot.play());
  ASSERT_TRUE(hl::findByName("popupWin"));
  hl::step(140);  // the five stars are in
  shoot("stage8_win_popup");
}
