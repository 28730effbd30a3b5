// Stage 9, spot the dogs: round limits and phases, the rating of a reaction time, the value of ten.
#include <gtest/gtest.h>

#include "game/Stage9/rules.hpp"
#include "game/playScene.hpp"

namespace rules = game::Stage9::rules;

// The clock starts at the round's limit plus 600 for the time before the dogs, and a tick takes
// 123 off. After tick 5 that leaves limit + 600 - 615 = limit - 15. In these rounds the loss comes
// on the first tick that takes the clock past zero: round 1 has 117 after tick 21 and -6 after
// tick 22, while round 4 starts from 2550 and is at -33 after tick 21.
TEST(Stage9Rules, DogsComeOutOnTickFiveAndTheRoundIsLostAsTheLimitShrinks) {
  struct Case {
    int round, limit, lossTick;
  } cases[] = {{1, 2100, 22}, {3, 2000, 22}, {4, 1950, 21}, {5, 1900, 21}, {6, 1850, 20},
               {8, 1750, 20}, {9, 1700, 19}, {10, 1650, 19}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::roundLimit(c.round), c.limit);
    EXPECT_EQ(rules::firstTickOf(c.round, rules::Phase::Dogs), 5) << c.round;
    EXPECT_EQ(rules::clockAfterTick(c.round, 5), c.limit - 15);
    EXPECT_EQ(rules::firstTickOf(c.round, rules::Phase::Lost), c.lossTick) << c.round;
  }
}

// The borders are 40 and 60 percent of the round's own limit, and a time equal to one gets the
// lower rating: for 2100 they are 840 and 1260, for 1650 they are 660 and 990.
TEST(Stage9Rules, RatingAgainstTheRoundsLimit) {
  using R = rules::Rating;
  struct Case {
    double t;
    int limit;
    R r;
  } cases[] = {{839.9, 2100, R::Perfect}, {840, 2100, R::Good}, {1259.9, 2100, R::Good}, {1260, 2100, R::Ok},
               {659.9, 1650, R::Perfect}, {660, 1650, R::Good}, {989.9, 1650, R::Good},  {990, 1650, R::Ok}};
  for (const auto& c : cases) EXPECT_EQ(rules::rate(c.t, c.limit), c.r) << c.t << " of " << c.limit;
}

// The argument is the sum of ten times. A tenth of it is cut to a whole number and one is added,
// so 4509.99 gives 450 + 1 and 4510 gives 451 + 1. A sum of exactly 4200 therefore becomes 421 and
// misses the fifth star.
TEST(Stage9Rules, ValueAndStars) {
  EXPECT_EQ(rules::value(4500), 451);
  EXPECT_EQ(rules::value(4500.1), 451);
  EXPECT_EQ(rules::value(4509.99), 451);
  EXPECT_EQ(rules::value(4510), 452);
  const game::playScene::StarBounds b{540, 510, 480, 450, 420};
  struct Case {
    int value, stars;
  } cases[] = {{420, 5}, {421, 4}, {450, 4}, {451, 3}, {540, 1}, {541, 0}};
  for (const auto& c : cases) EXPECT_EQ(game::playScene::starsForTime(c.value, b), c.stars) << c.value;
}

// --- the scene ---------------------------------------------------------------------------------------

#include "game/Stage9/Stage9Home.hpp"
#include "game/registry.hpp"
#include "game/ui.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "stages/stage9_bot.hpp"

using namespace playtest;
using game::Stage9::Stage9Home;
namespace hl = pf::headless;

namespace {

class Stage9Test : public StageTest {
 protected:
  std::shared_ptr<Stage9Home> start() {
    s = openStage<Stage9Home>("Stage9.Stage9Home");
    return s;
  }
  // Round 1's game tick k (100 ms) runs on frame f0 + 3k.
  void toTick(int k) { hl::step(static_cast<int>(f0 + 3 * k - hl::frame())); }
  void toDogs() { ASSERT_TRUE(hl::runUntil([&] { return s->dogsOut; }, 40)); }
  // Wins the round under way by pressing every dog once it is out.
  void winRound() {
    toDogs();
    // The winning press moves the round on at once, so the old number is kept for the check. After
    // round 10 the number stays at 10, which limits this helper to rounds 1 to 9.
    const int r = s->round;
    for (int slot : stage9bot::dogSlots()) stage9bot::press(slot);
    ASSERT_EQ(s->round, r + 1);
  }
  std::shared_ptr<pf::DisplayObject> button(int slot) { return hl::findByName(stage9bot::kButtons[slot - 1]); }
  int flashes() { return plays("Sound/Stage9/Camera Flashing.mp3"); }
  std::shared_ptr<Stage9Home> s;
};

}  // namespace

TEST_F(Stage9Test, RoundOneGoThenDogsOnTickFiveThenTheLossOnTickTwentyTwo) {
  start();
  auto go = hl::findByName("goImage");
  toTick(1);
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  EXPECT_FALSE(hl::findByName("cutBoard")->isVisible);
  EXPECT_EQ(hl::findAllByName("miralune1").size(), 1u);
  toTick(4);
  EXPECT_TRUE(go->isVisible);
  EXPECT_TRUE(s->dogs.empty());
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  toTick(5);
  EXPECT_FALSE(go->isVisible);
  EXPECT_FALSE(s->dogs.empty());
  // 2100 + 600 - 5 * 123 = 2085. The text shows 2 seconds and the other 85 ms as 9 hundredths,
  // without a leading zero.
  EXPECT_EQ(s->clock, 2085);
  EXPECT_EQ(hl::info(*hl::findByName("timer")).text, "02:9");
  EXPECT_TRUE(hl::findByFile("Images/gui/bgroundTime.png")->isVisible);
  for (const auto& d : s->dogs) {
    auto in = hl::info(*d.image);
    EXPECT_FLOAT_EQ(in.position.x, 50.0f + 110.0f * static_cast<float>(d.slot - 1));
    EXPECT_FLOAT_EQ(in.position.y, game::G.Y + 60);
  }
  toTick(21);
  EXPECT_TRUE(popups.fails.empty());
  toTick(22);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 0);
  EXPECT_EQ(popups.fails[0].stage, 9);
  EXPECT_TRUE(hl::findByName("gameOver")->isVisible);
  EXPECT_EQ(hl::info(*hl::findByName("gameOver")).text, "GAME OVER");
  hl::step(60);
  EXPECT_EQ(popups.fails.size(), 1u);
}

TEST_F(Stage9Test, RoundTenShowsItsNumberOnTheBoardAndIsLostOnTickNineteen) {
  start();
  for (int r = 1; r <= 9; ++r) winRound();
  ASSERT_EQ(s->round, 10);
  EXPECT_EQ(s->limit, 1650);
  hl::step(3);  // tick 1: board and round number
  EXPECT_TRUE(hl::findByName("cutBoard")->isVisible);
  auto number = hl::findByName("round");
  ASSERT_TRUE(number);
  EXPECT_TRUE(number->isVisible);
  EXPECT_EQ(hl::findByFile("Images/gui/txtRound/10.png"), number);
  // 36 are left after tick 18, so the loss comes on the next tick, three frames on; the two steps
  // and then the one check both sides of it.
  ASSERT_TRUE(hl::runUntil([&] { return s->clock == 2250 - 18 * 123; }, 60));  // tick 18
  EXPECT_TRUE(popups.fails.empty());
  hl::step(2);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(1);  // tick 19
  EXPECT_EQ(popups.fails.size(), 1u);
}

// Presses judged against the round's dogs (scripted: figures 1, 2, 3, then the dog count and slots).
struct PressCase {
  // Becomes part of the test's name through the generator below, so it has to be unique and free
  // of spaces and punctuation.
  const char* name;
  std::vector<double> dogs;   // count, slot(s)
  std::vector<int> presses;   // slots, in order
  // Needs one entry for each press. A 0 ends the test at that press, so it belongs at the end.
  std::vector<int> roundAfter;  // the round under way after each press (0: lost)
};

class Stage9Presses : public Stage9Test, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Stage9Presses, Judged) {
  const auto& c = GetParam();
  std::vector<double> script{1, 2, 3};
  script.insert(script.end(), c.dogs.begin(), c.dogs.end());
  // Round 2 needs a known dog as well, because the last case presses slot 2 again after winning
  // there: the dog is now under slot 3, so that press loses.
  script.insert(script.end(), {3, 2, 1, 1, 3});  // round 2: figures, one dog under slot 3
  pf::random::script(script);
  start();
  toDogs();
  for (size_t i = 0; i < c.presses.size(); ++i) {
    const int flashesBefore = flashes();
    stage9bot::press(c.presses[i]);
    // The flash answers a press made while the dogs are out whether it is a hit, a repeat or the
    // losing one.
    EXPECT_EQ(flashes(), flashesBefore + 1) << "press " << i + 1;
    if (c.roundAfter[i] == 0) {
      EXPECT_EQ(popups.fails.size(), 1u) << "press " << i + 1;
      return;
    }
    EXPECT_TRUE(popups.fails.empty()) << "press " << i + 1;
    EXPECT_EQ(s->round, c.roundAfter[i]) << "press " << i + 1;
    // A press before the dogs are out does nothing, so the next one has to wait for round 2's
    // dogs.
    if (s->round == 2) toDogs();
  }
}

// In the repeat case slot 1 is pressed twice and the round stays at 1, still waiting for the dog
// under slot 3: pressing a dog already found is not a miss.
INSTANTIATE_TEST_SUITE_P(
    Stage9, Stage9Presses,
    ::testing::Values(PressCase{"OneDogHit", {1, 2}, {2}, {2}},
                      PressCase{"OneDogLeftOfIt", {1, 2}, {1}, {0}},
                      PressCase{"OneDogRightOfIt", {1, 2}, {3}, {0}},
                      PressCase{"TwoDogsAnyOrder", {2, 1, 3}, {3, 1}, {1, 2}},
                      PressCase{"TwoDogsTheFirstAgainChangesNothing", {2, 1, 1, 3}, {1, 1, 3}, {1, 1, 2}},
                      PressCase{"TwoDogsAWrongOneLoses", {2, 1, 3}, {1, 2}, {1, 0}},
                      PressCase{"WhereTheLastRoundsDogStood", {1, 2}, {2, 2}, {2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage9Test, PressesOutsideTheDogPhaseDoNothingAndTheWinningButtonGetsItsSizeBack) {
  start();
  hl::step(2);  // right after the scene opens
  auto b = button(2);
  auto p = hl::centreOf(b);
  hl::touch(4, "began", p.x, p.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(b->width, 90);
  EXPECT_EQ(flashes(), 0);
  hl::touch(4, "ended", p.x, p.y);
  toDogs();
  EXPECT_TRUE(popups.fails.empty());

  // The press that wins the round holds its button shrunk until its next phase.
  auto slots = stage9bot::dogSlots();
  for (size_t i = 0; i + 1 < slots.size(); ++i) stage9bot::press(slots[i]);
  hl::step(1);
  auto last = button(slots.back());
  auto q = hl::centreOf(last);
  hl::touch(4, "began", q.x, q.y);
  hl::step(1);
  // The finger is still down here: the round is won when the touch begins, not when it ends.
  ASSERT_EQ(s->round, 2);
  EXPECT_FLOAT_EQ(last->width, 90 * 0.86f);
  hl::step(2);  // the 100 ms before the next round's first tick: presses do nothing
  const int before = flashes();
  auto other = button(slots.back() == 1 ? 2 : 1);
  hl::touch(5, "began", hl::centreOf(other).x, hl::centreOf(other).y);
  hl::step(1);
  EXPECT_EQ(flashes(), before);
  EXPECT_FLOAT_EQ(other->width, 90);
  EXPECT_EQ(s->round, 2);
  EXPECT_TRUE(popups.fails.empty());
  hl::touch(4, "ended", q.x, q.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(last->width, 90);
}

TEST_F(Stage9Test, RatingAgainstTheLimitShowsTillTheNextRoundsFirstTick) {
  start();
  toDogs();
  // With two dogs the second press comes a little later, but 1260 ms is almost 38 frames, so the
  // time keeps the same rating.
  hl::step(25);  // 26 frames after the dogs: 866.7 ms, good in round 1 (840 up to 1260)
  for (int slot : stage9bot::dogSlots()) stage9bot::press(slot);
  auto good = hl::findByFile("Images/gui/good.png");
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->isVisible);
  EXPECT_FLOAT_EQ(hl::info(*good).position.x, 160);
  EXPECT_FLOAT_EQ(hl::info(*good).position.y, 50);
  EXPECT_FALSE(hl::findByFile("Images/gui/perfect.png")->isVisible);
  EXPECT_FALSE(hl::findByName("timer")->isVisible);
  ASSERT_TRUE(hl::runUntil([&] { return !good->isVisible; }, 5));
}

// The reaction time runs on through a pause; the game clock does not.
TEST_F(Stage9Test, APauseWhileTheDogsAreOutHoldsTheClockButNotTheReactionTime) {
  start();
  toDogs();  // tick 5
  const int clock = s->clock;
  hl::step(2);
  press("pauseButton");  // delivered on tick 6's frame: the pause function runs at the press, before it
  // 90 frames are 3000 ms, and with the frames before the pause the reaction time goes beyond
  // that, well over the round's limit of 2100. The round can still be won because the game clock
  // decides the loss, and it stood still.
  hl::step(90);
  EXPECT_EQ(s->clock, clock);
  EXPECT_TRUE(popups.fails.empty());
  popups.resume();
  for (int slot : stage9bot::dogSlots()) stage9bot::press(slot);
  ASSERT_EQ(s->round, 2);
  EXPECT_GT(s->reaction[0], 3000);
  EXPECT_TRUE(hl::findByFile("Images/gui/ok.png")->isVisible);
}

TEST_F(Stage9Test, AfterRoundTenOneSecondWithTheCornerButtonsOffThenOneWinPopup) {
  start();
  for (int r = 1; r <= 9; ++r) winRound();
  toDogs();
  for (int slot : stage9bot::dogSlots()) stage9bot::press(slot);
  // The popup is timed from here by frame number, since the taps below use up frames of the same
  // second.
  const int64_t won = hl::frame();
  auto pause = std::dynamic_pointer_cast<game::ui::Button>(hl::findByName("pauseButton"));
  auto replay = std::dynamic_pointer_cast<game::ui::Button>(hl::findByName("replayButton"));
  ASSERT_TRUE(pause && replay);
  EXPECT_FALSE(pause->isActive);
  EXPECT_FALSE(replay->isActive);
  hl::step(18);  // past the buttons' 500 ms
  hl::tapObject(hl::findByName("replayButton"));
  hl::tapObject(hl::findByName("pauseButton"));
  for (int slot = 1; slot <= 3; ++slot) stage9bot::press(slot);
  EXPECT_TRUE(popups.pauses.empty());
  EXPECT_EQ(s->round, 10);
  ASSERT_TRUE(hl::runUntil([&] { return !popups.wins.empty(); }, 40));
  EXPECT_EQ(hl::frame() - won, 30);  // the tenth 100 ms tick
  EXPECT_TRUE(pause->isActive);
  EXPECT_TRUE(replay->isActive);
  double sum = 0;
  for (double t : s->reaction) sum += t;
  EXPECT_EQ(popups.wins[0].value, rules::value(sum));
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{540, 510, 480, 450, 420}));
  hl::step(60);
  EXPECT_EQ(popups.wins.size(), 1u);
}

// A replayed game's value is made of its own ten reaction times only.
TEST_F(Stage9Test, AReplayedGameUsesOnlyItsOwnReactionTimes) {
  start();
  for (int r = 1; r <= 4; ++r) {
    toDogs();
    // Makes the first game's times at least 667 ms, large enough to show if one is carried over.
    hl::step(20);
    for (int slot : stage9bot::dogSlots()) stage9bot::press(slot);
  }
  hl::step(4);  // round 5's lead phase: board and its number show
  ASSERT_EQ(s->round, 5);
  EXPECT_TRUE(hl::findByName("cutBoard")->isVisible);
  EXPECT_TRUE(hl::findByFile("Images/gui/txtRound/5.png")->isVisible);
  press("replayButton");
  EXPECT_EQ(s->round, 1);
  for (double t : s->reaction) EXPECT_EQ(t, 0);
  hl::step(4);
  EXPECT_FALSE(hl::findByName("cutBoard")->isVisible);
  EXPECT_FALSE(hl::findByName("round")->isVisible);
  EXPECT_TRUE(hl::findByFile("Images/gui/txtRound/5.png") == nullptr);
  EXPECT_TRUE(hl::findByName("goImage")->isVisible);
  // The bot's limit of 2000 frames counts from the frame handed in, so the first game's frames are
  // left out of it.
  stage9bot::Bot{}.play(hl::frame(), [&] { return !popups.wins.empty(); });
  ASSERT_EQ(popups.wins.size(), 1u);
  double sum = 0;
  for (double t : s->reaction) sum += t;
  // Allows the ten presses 70 ms apiece, about two frames. A single time from the first game would
  // use up nearly the whole 700.
  EXPECT_LT(sum, 10 * 70.0);
  EXPECT_EQ(popups.wins[0].value, rules::value(sum));
}

namespace {
struct BotCase {
  int delay, missRound;
  bool won;
  int stars;
};
}  // namespace

class Stage9Bot : public Stage9Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(Stage9Bot, PlaysToItsEnd) {
  const auto c = GetParam();
  start();
  // The bot's frame limit can also end the play; then neither list holds a popup and the size
  // checks below fail.
  stage9bot::Bot{c.delay, c.missRound}.play(f0, [&] { return !popups.wins.empty() || !popups.fails.empty(); });
  if (c.won) {
    ASSERT_EQ(popups.wins.size(), 1u);
    EXPECT_EQ(popups.wins[0].stage, 9);
    EXPECT_EQ(popups.wins[0].stars, c.stars);
    EXPECT_TRUE(popups.fails.empty());
  } else {
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].stage, 9);
    EXPECT_TRUE(popups.wins.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Stage9, Stage9Bot,
                         ::testing::Values(BotCase{0, 0, true, 5}, BotCase{17, 0, true, 0}, BotCase{0, 6, false, 0},
                                           BotCase{60, 0, false, 0}),
                         [](const ::testing::TestParamInfo<BotCase>& i) { return "Delay" + std::to_string(i.param.delay) + "MissRound" + std::to_string(i.param.missRound) + "Stars" + std::to_string(i.param.stars); });

class Stage9Screens : public RealPopupsTest {};

TEST_F(Stage9Screens, MidGameAndTheFailPopup) {
  auto s = open<Stage9Home>("Stage9.Stage9Home");
  ASSERT_TRUE(hl::runUntil([&] { return s->dogsOut; }, 40));
  hl::step(2);
  shoot("stage9_midgame");
  // No button is pressed, so round 1 runs out by itself: 49 frames after the picture, within the
  // 60 allowed.
  ASSERT_TRUE(hl::runUntil([&] { return hl::findByName("popupFail") != nullptr; }, 60));
  hl::step(40);
  shoot("stage9_fail_popup");
}
