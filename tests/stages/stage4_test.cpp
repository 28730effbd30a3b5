// Stage 4, count the clothes: the round clock's timeline, the taps and whose they are, the rating
// bands, pause and replay around the popup's delay, and a bot that plays it to each end.
#include "game/Stage4/Stage4Home.hpp"
#include "game/content.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "testkit/stage4_bot.hpp"

using namespace playtest;
using game::Stage4::Stage4Home;
namespace hl = pf::headless;

namespace {

class Stage4Test : public StageTest {
 protected:
  // Opens the scene; the first deal comes on frame f0 + 33 (the 11th ready tick), round clock tick k
  // on deal + k.
  std::shared_ptr<Stage4Home> start() {
    auto s = openStage<Stage4Home>("Stage4.Stage4Home");
    deal = f0 + 33;
    return s;
  }
  void toTick(int k) { hl::step(static_cast<int>(deal + k - hl::frame())); }
  std::string text() { return hl::info(*hl::findByName("timer")).text; }
  pf::Point slot(int s) { return {55.0f + 105.0f * static_cast<float>(s), game::contentSize().H - 70}; }
  // A whole tap on answer slot s (0 to 2) within the next frame.
  void tap(int s, int id = 30) {
    auto p = slot(s);
    hl::touch(id, "began", p.x, p.y);
    hl::touch(id, "ended", p.x, p.y);
    hl::step(1);
  }
  int64_t deal = 0;
};

// Round 1 of three cells: A 2 in cell 1, B 5 in cell 2, cell 3 holds A again, C 4: taps 2, 1, 0.
const std::vector<double> kRound1{2, 5, 2, 4};

}  // namespace

TEST_F(Stage4Test, TheRoundClockRunsOutOnTick165) {
  pf::random::script(kRound1);
  auto s = start();
  toTick(-1);
  EXPECT_TRUE(hl::findByName("go")->isVisible);
  toTick(0);
  EXPECT_FALSE(hl::findByName("go")->isVisible);
  EXPECT_EQ(s->state, game::ReadyState::Play);
  EXPECT_EQ(s->garmentPictures.size(), 3u);
  EXPECT_EQ(s->counts, (std::array<int, 3>{2, 1, 0}));
  EXPECT_TRUE(s->controlsAttached());
  toTick(164);
  EXPECT_EQ(s->playClock, 16);
  EXPECT_EQ(text(), "00:2");
  toTick(165);
  EXPECT_EQ(text(), "00:00");
  EXPECT_FALSE(s->controlsAttached());
  EXPECT_EQ(s->mean, 5000);
  toTick(165 + 8);
  EXPECT_TRUE(popups.fails.empty());
  toTick(165 + 9);
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 5000);
  EXPECT_EQ(popups.fails[0].stage, 4);
  EXPECT_TRUE(popups.wins.empty());
}

TEST_F(Stage4Test, TapsAreJudgedAtTheirEnd) {
  pf::random::script(kRound1);
  auto s = start();
  toTick(3);
  // A touch that has begun changes nothing; its end does.
  auto p = slot(0);
  hl::touch(1, "began", p.x, p.y);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 2);
  EXPECT_FLOAT_EQ(s->answerButtons[0]->width, 90 * 0.86f);
  // Held together: judged in the order their touches end.
  auto q = slot(1);
  hl::touch(2, "began", q.x, q.y);
  hl::step(1);
  hl::touch(2, "ended", q.x, q.y);
  hl::step(1);
  EXPECT_EQ(s->counts, (std::array<int, 3>{2, 0, 0}));
  hl::touch(1, "ended", p.x, p.y);
  hl::step(1);
  EXPECT_EQ(s->counts, (std::array<int, 3>{1, 0, 0}));
  EXPECT_FLOAT_EQ(s->answerButtons[0]->width, 90);
  EXPECT_EQ(plays("Sound/Stage4/click.mp3"), 2);
  // C stands nowhere in the closet: its first tap plays `wrong` and loses, 300 ms on the fail popup.
  tap(2);
  EXPECT_EQ(plays("Sound/global/wrong.mp3"), 1);
  EXPECT_FALSE(s->controlsAttached());
  const int64_t lost = hl::frame();
  ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 20));
  EXPECT_EQ(hl::frame() - lost, 9);
  EXPECT_EQ(popups.fails[0].value, 0);  // no round solved yet
}

TEST_F(Stage4Test, ATouchCountsForTheButtonItEndsOnOnlyWhenItBeganOnThisDeal) {
  pf::random::script(kRound1);
  auto s = start();
  toTick(3);
  // Begun on button 1, lifted over button 2: button 2's tap; button 1 takes its size back.
  hl::touch(1, "began", slot(0).x, slot(0).y);
  hl::step(1);
  hl::touch(1, "moved", slot(1).x, slot(1).y);
  hl::touch(1, "ended", slot(1).x, slot(1).y);
  hl::step(1);
  EXPECT_EQ(s->counts, (std::array<int, 3>{2, 0, 0}));
  EXPECT_FLOAT_EQ(s->answerButtons[0]->width, 90);
  // Begun on the background: nothing, wherever it ends.
  hl::touch(2, "began", 160, 40);
  hl::step(1);
  hl::touch(2, "ended", slot(0).x, slot(0).y);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 2);
  // Begun on a button and lifted off every button: nothing, and the button is whole again.
  hl::touch(3, "began", slot(0).x, slot(0).y);
  hl::step(1);
  hl::touch(3, "ended", 160, 300);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 2);
  EXPECT_FLOAT_EQ(s->answerButtons[0]->width, 90);
  // A finger held through the wait counts nothing in the next round.
  pf::random::script({1, 3, 6, 6, 6, 6});
  hl::touch(4, "began", slot(0).x, slot(0).y);
  tap(0, 5);  // solves round 1 (button 1 owed 2: touch 4's end is still to come)
  EXPECT_EQ(s->counts[0], 1);
  hl::touch(4, "ended", slot(0).x, slot(0).y);
  hl::step(1);
  EXPECT_EQ(s->state, game::ReadyState::Wait);
  EXPECT_EQ(s->roundsDone, 1);
  hl::touch(6, "began", slot(0).x, slot(0).y);
  ASSERT_TRUE(hl::runUntil([&] { return s->state == game::ReadyState::Play; }, 40));
  EXPECT_EQ(s->garmentPictures.size(), 5u);
  EXPECT_EQ(s->counts, (std::array<int, 3>{1, 1, 3}));
  hl::touch(6, "ended", slot(0).x, slot(0).y);
  hl::step(1);
  EXPECT_EQ(s->counts[0], 1);
  EXPECT_TRUE(popups.fails.empty());
}

TEST_F(Stage4Test, RatingBandsRoundTimesAndTheBoardBetweenRounds) {
  auto s = start();
  // Solving taps after 64, 65, 112 and 113 clock ticks: 1984 perfect, 2015 good, 3472 good, 3503 ok.
  stage4bot::Bot bot;
  bot.ticks = {64, 65, 112, 113};
  struct Seen {
    int time;
    std::string rating;
  };
  std::vector<Seen> seen;
  int total = 0;
  bot.play([&] {
    if (s->roundsDone > static_cast<int>(seen.size())) {
      std::string r;
      for (const char* n : {"perfect", "good", "ok"})
        if (hl::findByName(n)->isVisible) r += n;
      seen.push_back({s->total - total, r});
      total = s->total;
    }
    return seen.size() == 4;
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].time, 1984);
  EXPECT_EQ(seen[0].rating, "perfect");
  EXPECT_EQ(seen[1].time, 2015);
  EXPECT_EQ(seen[1].rating, "good");
  EXPECT_EQ(seen[2].time, 3472);
  EXPECT_EQ(seen[2].rating, "good");
  EXPECT_EQ(seen[3].time, 3503);
  EXPECT_EQ(seen[3].rating, "ok");
  EXPECT_EQ(s->mean, game::playScene::roundHalfUp((1984 + 2015 + 3472 + 3503) / 4.0));
  // The ready phase after a solved round: the board and the round number from its fifth tick (the
  // rating hidden then), the deal on its eleventh.
  auto board = hl::findByName("cutBoard");
  EXPECT_TRUE(hl::findByName("ok")->isVisible);
  int boardAfter = 0, dealAfter = 0;
  for (int f = 1; f <= 40 && dealAfter == 0; ++f) {
    hl::step(1);
    if (board->isVisible && boardAfter == 0) {
      boardAfter = f;
      EXPECT_FALSE(hl::findByName("ok")->isVisible);
      ASSERT_TRUE(hl::findByFile("Images/gui/txtRound/5.png"));
      EXPECT_TRUE(hl::findByFile("Images/gui/txtRound/5.png")->isVisible);
    }
    if (s->state == game::ReadyState::Play) dealAfter = f;
  }
  EXPECT_EQ(dealAfter - boardAfter, 18);  // ready ticks 5 and 11, 100 ms apart
  EXPECT_FALSE(board->isVisible);
  EXPECT_FALSE(hl::findByFile("Images/gui/txtRound/5.png"));
  EXPECT_EQ(s->garmentPictures.size(), 9u);
}

TEST_F(Stage4Test, APauseInThePopupsDelayHoldsItAndAReplayLeavesNoPopup) {
  for (bool replay : {false, true}) {
    pf::random::script(kRound1);
    auto s = start();
    toTick(20);
    tap(2);  // lost: the fail popup 300 ms on
    pf::random::unscript();
    hl::step(2);
    press("pauseButton");
    hl::step(40);
    EXPECT_TRUE(popups.fails.empty());
    if (replay) {
      popups.replayFromPause();
      hl::step(80);
      press("pauseButton");
      hl::step(30);
      popups.resume();
      hl::step(60);
      EXPECT_TRUE(popups.fails.empty());
      EXPECT_TRUE(s->controlsAttached());
      EXPECT_EQ(s->roundsDone, 0);
      continue;
    }
    popups.resume();
    EXPECT_FALSE(s->controlsAttached());  // a lost round takes no taps after the resume
    ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 10));
    pf::scene::gotoScene("Home.Home");
    hl::step(20);
    popups = {};
    popups.install();
  }
}

struct Stage4End {
  const char* name;
  std::vector<int> ticks;
  bool timeOut;
  int mean, stars;  // stars -1: the fail popup
};

inline void PrintTo(const Stage4End& e, std::ostream* os) { *os << e.name; }

class Stage4Bot : public Stage4Test, public ::testing::WithParamInterface<Stage4End> {};

TEST_P(Stage4Bot, PlaysToItsEnd) {
  const auto& c = GetParam();
  start();
  stage4bot::Bot bot;
  bot.ticks = c.ticks;
  bot.timeOut = c.timeOut;
  int64_t lastSolve = 0;
  auto s = std::dynamic_pointer_cast<Stage4Home>(pf::scene::get("Stage4.Stage4Home"));
  bot.play([&] {
    if (s->roundsDone == 10 && lastSolve == 0) lastSolve = hl::frame();
    return !popups.wins.empty() || !popups.fails.empty();
  });
  if (c.stars < 0) {
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].value, c.mean);
    return;
  }
  ASSERT_EQ(popups.wins.size(), 1u);
  EXPECT_EQ(popups.wins[0].value, c.mean);
  EXPECT_EQ(popups.wins[0].stars, c.stars);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{3000, 2900, 2800, 2700, 2600}));
  EXPECT_TRUE(hl::findByName(c.mean <= 2000 ? "perfect" : c.mean <= 3500 ? "good" : "ok")->isVisible);
  EXPECT_EQ(hl::frame() - lastSolve, 9);  // the win popup 300 ms after the solving tap
}

// Round times are multiples of 31: 84 ticks 2604, 83 ticks 2573, 97 ticks 3007, 96 ticks 2976.
INSTANTIATE_TEST_SUITE_P(
    Stage4, Stage4Bot,
    ::testing::Values(Stage4End{"FiveStars", {20}, false, 620, 5},
                      Stage4End{"FourStarsAt2601", {84, 84, 84, 84, 84, 84, 84, 84, 84, 83}, false, 2601, 4},
                      Stage4End{"OneStarAt2979", {96, 96, 96, 96, 96, 96, 96, 96, 96, 97}, false, 2979, 1},
                      Stage4End{"NoStar", {97}, false, 3007, 0}, Stage4End{"TimeOut", {1}, true, 5000, -1}),
    [](const auto& info) { return std::string(info.param.name); });
