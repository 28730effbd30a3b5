// Stage 13, float hopping: the row and its gifts, and the scene played to its ends.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "game/Stage13/row.hpp"
#include "game/playScene.hpp"

using namespace game::Stage13;

namespace {
// Draws from a queue first, then always the low end of the range.
struct Scripted {
  std::deque<int> values;
  int operator()(int lo, int hi) {
    if (values.empty()) return lo == 1 && hi == 2 ? 2 : lo;
    int v = values.front();
    values.pop_front();
    EXPECT_GE(v, lo);
    EXPECT_LE(v, hi);
    return v;
  }
};
}  // namespace

TEST(Stage13Rules, ScriptedDrawsGiveTheExactRow) {
  // i = 5: gap + red at 6; i = 7: blue; i = 8: gap + red at 9; then blue to the end.
  Scripted s;
  s.values = {1, 2, 1};
  // 94 more row draws of blue follow by the default; then the gifts.
  Row row = makeRow([&](int lo, int hi) { return s(lo, hi); });
  ASSERT_EQ(row.size(), 100);
  EXPECT_TRUE(row.cells[0].gap);
  for (int k : {2, 3, 4, 7, 10}) EXPECT_EQ(row.at(k)->color, "blue") << k;
  for (int k : {5, 8}) EXPECT_TRUE(row.isGap(k)) << k;
  for (int k : {6, 9}) EXPECT_EQ(row.at(k)->color, "red") << k;
  EXPECT_EQ(row.at(101), nullptr);
  EXPECT_EQ(row.at(0), nullptr);
}

TEST(Stage13Rules, AGapAt100GivesCell101AndGiftsMoveOffGaps) {
  // One draw for each of i = 5 to 100 but 26, made by the gap at 25.
  std::vector<int> rowDraws(95, 2);
  rowDraws[20] = 1;  // i = 25: gap at 25, red at 26
  rowDraws[94] = 1;  // i = 100: gap, red at 101
  std::deque<int> q(rowDraws.begin(), rowDraws.end());
  q.push_back(15);  // first gift: 15, then 25 (a gap) → 26, 35, ...
  for (int i = 0; i < 9; ++i) q.push_back(i % 6 + 1);
  Scripted s;
  s.values = q;
  Row row = makeRow([&](int lo, int hi) { return s(lo, hi); });
  EXPECT_EQ(row.size(), 101);
  EXPECT_EQ(row.at(101)->color, "red");
  ASSERT_EQ(row.giftCells.size(), 9u);
  EXPECT_EQ(row.giftCells[0], 15);
  EXPECT_EQ(row.giftCells[1], 26);
  EXPECT_EQ(row.giftCells[2], 35);
  EXPECT_EQ(row.at(26)->giftPicture, 2);
  EXPECT_TRUE(s.values.empty());
}

TEST(Stage13Rules, EveryRowKeepsItsShape) {
  std::mt19937 rng(13);
  for (int seed = 0; seed < 300; ++seed) {
    Row row = makeRow([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); });
    ASSERT_GE(row.size(), 100);
    ASSERT_LE(row.size(), 101);
    for (int k = 1; k <= row.size(); ++k) {
      if (!row.isGap(k)) continue;
      if (k == 1) continue;
      ASSERT_NE(row.at(k + 1), nullptr);
      EXPECT_EQ(row.at(k + 1)->color, "red");  // a gap is always followed by a red float
    }
    std::set<int> gifts(row.giftCells.begin(), row.giftCells.end());
    EXPECT_EQ(gifts.size(), 9u);
    for (int k : row.giftCells) {
      EXPECT_GE(k, 10);
      EXPECT_LE(k, 84);
      EXPECT_FALSE(row.isGap(k));
      EXPECT_TRUE(row.at(k)->gift);
    }
  }
}

TEST(Stage13Rules, StarBounds) {
  const game::playScene::StarBounds b{42, 46, 50, 54, 58};
  EXPECT_EQ(game::playScene::starsForPoints(41, b), 0);
  EXPECT_EQ(game::playScene::starsForPoints(42, b), 1);
  EXPECT_EQ(game::playScene::starsForPoints(57, b), 4);
  EXPECT_EQ(game::playScene::starsForPoints(58, b), 5);
}

// --- the scene ------------------------------------------------------------------------------------

#include "game/Stage13/Stage13Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "stages/bot_support.hpp"
#include "stages/play_support.hpp"
#include "stages/stage13_bot.hpp"
#include "stages/real_popups.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

// The row's draws: a gap at cell 5 (red float at 6), every other cell blue; the first gift on cell 10,
// the rest by their spacing; gift pictures 1, 2, ...
std::vector<double> scriptedRow() {
  std::vector<double> v{1};
  for (int i = 7; i <= 100; ++i) v.push_back(2);
  v.push_back(10);
  for (int i = 0; i < 9; ++i) v.push_back(i % 6 + 1);
  return v;
}

class Stage13Test : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    pf::random::seed(13);
  }
  // Opens the scene; clock tick k runs on frame f0 + 33 + k.
  std::shared_ptr<Stage13Home> start(bool scripted = true) {
    if (scripted) pf::random::script(scriptedRow());
    return openStage<Stage13Home>("Stage13.Stage13Home");
  }
  void toFrame(int k) { hl::step(static_cast<int>(f0 + k - hl::frame())); }
  void toClockTick(int k) { toFrame(33 + k); }
  // A release on the hop button, delivered in the next frame's input; the hop starts there.
  void hop(const std::string& button) {
    botsupport::pressOn(hl::findByName(button), 5);
    hl::step(1);
  }
  std::shared_ptr<pf::Text> clockText() { return std::static_pointer_cast<pf::Text>(hl::findByName("txtTimePlay")); }
};

}  // namespace

TEST_F(Stage13Test, TheReadyPhaseThenTheClockWithItsWarningToTheWinPopup) {
  auto s = start();
  toFrame(6);
  EXPECT_FALSE(hl::findByName("go")->isVisible);
  toFrame(9);
  EXPECT_TRUE(hl::findByName("go")->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_FALSE(hl::findByName("btnBlueFloat")->isVisible);
  toFrame(33);
  EXPECT_FALSE(hl::findByName("go")->isVisible);
  EXPECT_TRUE(hl::findByName("person")->isVisible);
  EXPECT_TRUE(hl::findByName("btnRedFloat")->isVisible);
  EXPECT_TRUE(s->controlsAttached());
  EXPECT_EQ(clockText()->text(), "20:00");
  EXPECT_EQ(s->row.size(), 100);
  toClockTick(454);
  EXPECT_EQ(s->playClock, 6026);
  EXPECT_FLOAT_EQ(clockText()->color.g, 1);
  std::string seen;
  int64_t warnFrom = hl::frame() + 1;
  for (int k = 455; k <= 471; ++k) {
    toClockTick(k);
    seen += clockText()->isVisible ? '#' : '.';
  }
  EXPECT_EQ(seen, "###....####....##");
  EXPECT_FLOAT_EQ(clockText()->color.g, 0);
  toClockTick(648);
  EXPECT_EQ(plays("Sound/global/timerout.mp3", warnFrom), 27);  // warning ticks 7, 14, ... 189
  EXPECT_TRUE(popups.wins.empty());
  toClockTick(649);
  EXPECT_EQ(s->playClock, -19);
  EXPECT_EQ(clockText()->text(), "00:00");
  EXPECT_TRUE(clockText()->isVisible);
  EXPECT_EQ(plays("Sound/global/timer-stop.mp3"), 1);
  EXPECT_FALSE(s->controlsAttached());
  toClockTick(649 + 5);
  EXPECT_TRUE(popups.wins.empty());
  toClockTick(649 + 6);
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].stage, 13);
  EXPECT_EQ(popups.wins[0].value, 0);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{42, 46, 50, 54, 58}));
  EXPECT_TRUE(hl::findAllByFile("Images/Stage13/float-Blue.png").empty());  // the row goes
}

TEST_F(Stage13Test, HopsScoreTheCellsAndGiftsAndAGapDropsHerIn) {
  auto s = start();
  toFrame(34);
  // Cells 3 and 4 are blue: the first hops are safe.
  hop("btnBlueFloat");
  EXPECT_FALSE(s->controlsAttached());  // off as the hop starts
  EXPECT_FALSE(hl::findByName("person")->isVisible);
  hl::step(9);  // a 300 ms hop
  EXPECT_EQ(s->points, 1);
  EXPECT_EQ(s->cellUnder(), 3);
  EXPECT_FLOAT_EQ(hl::findByName("row")->x, -45);
  EXPECT_TRUE(hl::findByName("splashBlue"));
  EXPECT_FALSE(s->controlsAttached());
  hl::step(3);
  EXPECT_TRUE(s->controlsAttached());  // 100 ms after the landing
  hop("btnBlueFloat");
  hl::step(12);
  // Next is the gap at 5: the red hop lands on the red float at 6.
  ASSERT_TRUE(s->row.isGap(5));
  hop("btnRedFloat");
  hl::step(12);  // a 400 ms hop
  EXPECT_EQ(s->cellUnder(), 6);
  EXPECT_EQ(s->points, 4);
  EXPECT_TRUE(hl::findByName("splashRed"));
  hl::step(3);
  // 7, 8, 9, then the gift on 10: 1 + 3.
  for (int i = 0; i < 3; ++i) {
    hop("btnBlueFloat");
    hl::step(12);
  }
  EXPECT_EQ(s->points, 7);
  hop("btnBlueFloat");
  hl::step(9);
  EXPECT_EQ(s->cellUnder(), 10);
  EXPECT_EQ(s->points, 11);
  EXPECT_TRUE(hl::findByName("bonus3")->isVisible);
  hl::step(9);
  EXPECT_FALSE(hl::findByName("bonus3")->isVisible);
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage13Test, ABlueHopIntoAGapFailsSixFramesAfterTheLanding) {
  auto s = start();
  toFrame(34);
  hop("btnBlueFloat");
  hl::step(12);
  hop("btnBlueFloat");
  hl::step(12);
  const int points = s->points;
  hop("btnBlueFloat");  // into the gap at 5
  hl::step(8);
  EXPECT_FALSE(s->fell);
  hl::step(1);
  EXPECT_TRUE(s->fell);
  EXPECT_EQ(s->points, points);
  EXPECT_EQ(plays("Sound/Stage13/splash.mp3"), 1);
  EXPECT_TRUE(hl::findByName("fallSplash"));
  hl::step(5);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(1);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].stage, 13);
  hl::step(60);
  EXPECT_EQ(popups.fails.size(), 1u);
  EXPECT_TRUE(popups.wins.empty());
}

TEST_F(Stage13Test, TheLandingSoundsPlayAtHalfVolumeForThatPlayOnly) {
  auto s = start();
  toFrame(34);
  hop("btnBlueFloat");
  hl::step(9);
  int channel = 0;
  for (auto& c : pf::audio::recorded())
    if (c.op == "play" && c.file == "Sound/Stage13/water-splash-2.mp3") channel = c.channel;
  ASSERT_GT(channel, 0);
  EXPECT_FLOAT_EQ(pf::audio::getVolume(channel), 0.5f);
  hl::step(30);  // the splash sound is over; the next play on that channel starts at full volume
  pf::audio::play(pf::audio::loadSound("Sound/global/blop.mp3"), {.channel = channel});
  EXPECT_FLOAT_EQ(pf::audio::getVolume(channel), 1.0f);
}

TEST_F(Stage13Test, ACellPastTheRowsEndLandsAsAFloat) {
  auto s = start();
  toFrame(34);
  s->position = 99;  // standing on cell 101, past the 100 cells of this row
  hop("btnRedFloat");
  hl::step(12);
  EXPECT_EQ(s->cellUnder(), 103);
  EXPECT_EQ(s->points, 2);
  EXPECT_FALSE(s->fell);
  hl::step(3);
  EXPECT_TRUE(s->controlsAttached());
}

TEST_F(Stage13Test, TwoReleasesInOneFrameStartOneHop) {
  pf::Runtime::current().setMultitouch(true);
  auto s = start();
  toFrame(34);
  auto b = hl::centreOf(hl::findByName("btnBlueFloat"));
  auto r = hl::centreOf(hl::findByName("btnRedFloat"));
  hl::touch(1, "began", b.x, b.y);
  hl::touch(2, "began", r.x, r.y);
  hl::step(1);
  hl::touch(1, "ended", b.x, b.y);
  hl::touch(2, "ended", r.x, r.y);
  hl::step(20);
  EXPECT_EQ(s->position, 1);
  EXPECT_EQ(s->points, 1);
}

TEST_F(Stage13Test, APauseMidHopLandsAfterTheRestAndGivesInputBackOnlyAfterTheLanding) {
  auto s = start();
  toFrame(34);
  hop("btnRedFloat");  // a 400 ms hop onto cell 4
  hl::step(3);
  hl::tapObject(hl::findByName("pauseButton"));
  const float x = hl::findByName("row")->x;
  hl::step(40);
  EXPECT_FLOAT_EQ(hl::findByName("row")->x, x);
  EXPECT_EQ(s->points, 0);
  popups.resume();
  EXPECT_FALSE(s->controlsAttached());  // the pause did not take the buttons away: the hop had
  ASSERT_TRUE(hl::runUntil([&] { return s->points == 2; }, 12));
  EXPECT_FLOAT_EQ(hl::findByName("row")->x, -90);
  EXPECT_FALSE(s->controlsAttached());
  ASSERT_TRUE(hl::runUntil([&] { return s->controlsAttached(); }, 4));
}

TEST_F(Stage13Test, APauseJustAfterTheTimeOutGivesNoInputBackAndTheWinPopupFollows) {
  auto s = start();
  toClockTick(650);
  hl::tapObject(hl::findByName("pauseButton"));
  hl::step(40);
  EXPECT_TRUE(popups.wins.empty());
  popups.resume();
  EXPECT_FALSE(s->controlsAttached());
  ASSERT_TRUE(hl::runUntil([&] { return !popups.wins.empty(); }, 8));
  EXPECT_EQ(popups.wins.size(), 1u);
}

TEST_F(Stage13Test, AHopUnderWayAtTheTimeOutNeverFallsOrOpensASecondPopup) {
  for (bool intoGap : {true, false}) {
    auto s = start();
    toFrame(34);
    for (int i = 0; i < 2; ++i) {
      hop("btnBlueFloat");
      hl::step(12);
    }
    // She stands on 4, the gap at 5 next; released so that the hop lands on clock tick 652, after the clock ran out
    // (tick 649) and before the win popup (6 frames later).
    toClockTick(intoGap ? 641 : 638);
    hop(intoGap ? "btnBlueFloat" : "btnRedFloat");
    hl::step(30);
    EXPECT_FALSE(s->fell);
    EXPECT_TRUE(popups.fails.empty());
    ASSERT_EQ(popups.wins.size(), 1u);
    // A landing on a float before the win popup counts.
    EXPECT_EQ(popups.wins[0].value, intoGap ? 2 : 4);
    popups.wins.clear();
    pf::scene::gotoScene("Home.Home");
    hl::step(1);
  }
}

TEST_F(Stage13Test, AReplayDuringAHopStartsACleanGame) {
  auto s = start();
  toFrame(34);
  hop("btnRedFloat");
  hl::step(2);
  hl::tapObject(hl::findByName("replayButton"));
  hl::step(20);
  EXPECT_EQ(s->points, 0);
  EXPECT_EQ(s->position, 0);
  EXPECT_FALSE(hl::findByName("person")->isVisible);
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_EQ(s->state, game::ReadyState::Start);
  EXPECT_FLOAT_EQ(hl::findByName("row")->x, 0);
}

struct Stage13Pin {
  int target;
  bool fall;
  int value, stars;
  int64_t frame;  // of the result popup, from the scene's creation
};

class Stage13Bot : public Stage13Test, public ::testing::WithParamInterface<Stage13Pin> {};

// A seeded row; the bot hops until its target is shown, or into the first gap.
TEST_P(Stage13Bot, HopsToItsEnd) {
  const auto pin = GetParam();
  auto s = start(false);
  stage13bot::Bot{pin.target, pin.fall}.play([&] { return !popups.wins.empty() || !popups.fails.empty(); });
  if (pin.fall) {
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_TRUE(popups.wins.empty());
  } else {
    ASSERT_EQ(popups.wins.size(), 1u);
    EXPECT_EQ(popups.wins[0].value, pin.value);
    EXPECT_EQ(popups.wins[0].stars, pin.stars);
  }
  EXPECT_EQ(hl::frame() - f0, pin.frame);
}

INSTANTIATE_TEST_SUITE_P(Stage13, Stage13Bot,
                         ::testing::Values(Stage13Pin{20, false, 20, 0, 688}, Stage13Pin{42, false, 42, 1, 688},
                                           Stage13Pin{50, false, 51, 3, 688}, Stage13Pin{58, false, 62, 5, 688},
                                           Stage13Pin{1000, false, 104, 5, 688}, Stage13Pin{1000, true, 0, 0, 79}),
                         [](const ::testing::TestParamInfo<Stage13Pin>& i) { return (i.param.fall ? std::string("Fall") : "Target" + std::to_string(i.param.target)) + "Stars" + std::to_string(i.param.stars); });

namespace {
class Stage13Shots : public RealPopupsTest {
 protected:
  Stage13Shots() : RealPopupsTest("stage-shots-device") {}
};
}  // namespace

TEST_F(Stage13Shots, MidGameAndTheWinPopup) {
  pf::random::seed(13);
  auto s = open<Stage13Home>("Stage13.Stage13Home");
  stage13bot::Bot{1000}.play([&] { return s->points >= 9 && hl::findByName("jump"); });
  hl::step(4);
  ASSERT_TRUE(testsupport::shootPicture(shots, "stage13_midgame"));
  stage13bot::Bot{1000}.play([] { return hl::findByName("popupWin") != nullptr; });
  ASSERT_TRUE(hl::findByName("popupWin"));
  hl::step(21 * 6);
  ASSERT_TRUE(testsupport::shootPicture(shots, "stage13_win_popup"));
}
