// Stage 10, dogs and horns: postures and honks, the deal, round limits, ratings and the mean.
#include <gtest/gtest.h>

#include <deque>

#include "game/Stage10/rules.hpp"
#include "game/playScene.hpp"

namespace rules = game::Stage10::rules;

// Checks the dogs-and-horns stage in two parts: its rules by plain calls, then the running scene
// frame by frame. The scene tests share one path: random draws are scripted where the deal
// matters, start() opens the stage, toDeal() runs to a round's deal and notes its frame, and honks
// follow. The outcome is read from the display tree, the recorded sounds and the popup doubles. A
// script has to be set before the deal that draws from it. Bot runs and screenshots come last, the
// latter with the real popups.
TEST(Stage10Rules, HonksDueAndPictures) {
  using P = rules::Picture;
  // The honks due are 3 minus the number drawn, so a 1 lies and needs two while a 3 already
  // stands.
  EXPECT_EQ(rules::honksDue(1), 2);
  EXPECT_EQ(rules::honksDue(2), 1);
  EXPECT_EQ(rules::honksDue(3), 0);
  EXPECT_EQ(rules::pictureFor(2), P::Lying);
  EXPECT_EQ(rules::pictureFor(1), P::Sitting);
  EXPECT_EQ(rules::pictureFor(0), P::Standing);
  EXPECT_EQ(rules::pictureFor(-1), P::Standing);
}

// Dog 1 takes the first 2, dog 2 refuses 2 and 2 before it takes 3, and dog 3 takes the last 3:
// five draws. As dogs 1 and 2 differ, no deal has all three standing from the start.
TEST(Stage10Rules, DealDrawsDogTwoAgainWhileItEqualsDogOne) {
  std::deque<int> script{2, 2, 2, 3, 3};
  int draws = 0;
  auto next = [&](int lo, int hi) {
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    ++draws;
    int v = script.front();
    script.pop_front();
    return v;
  };
  auto p = rules::deal(next);
  EXPECT_EQ(p, (std::array<int, 3>{2, 3, 3}));  // dog 3 may stand, and may equal dog 2
  EXPECT_EQ(draws, 5);
}

TEST(Stage10Rules, LimitsOutTicksRatingsAndMean) {
  const int limits[] = {2100, 2100, 2100, 2100, 2100, 2100, 2000, 1900, 1800, 1700};
  for (int k = 1; k <= rules::kRounds; ++k) EXPECT_EQ(rules::roundLimit(k), limits[k - 1]) << k;
  EXPECT_EQ(rules::outTick(2100), 68);

  using K = game::Ratings::Kind;
  struct Case {
    int ticks;
    K kind;
  } cases[] = {{19, K::Perfect}, {20, K::Good}, {29, K::Good}, {30, K::Ok}, {38, K::Ok}, {39, K::None}};
  for (const auto& c : cases) EXPECT_EQ(game::Ratings::rate(31 * c.ticks, 600, 900, 1200), c.kind) << c.ticks;

  EXPECT_EQ(rules::mean(9920, 10), 992);
  EXPECT_EQ(rules::mean(0, 0), 0);
  EXPECT_EQ(rules::mean(3, 2), 2);  // a half rounds up
  const game::playScene::StarBounds b{1150, 1100, 1050, 1000, 950};
  struct Stars {
    int mean, stars;
  } stars[] = {{992, 4}, {950, 5}, {951, 4}, {1000, 4}, {1001, 3}, {1150, 1}, {1151, 0}};
  for (const auto& s : stars) EXPECT_EQ(game::playScene::starsForTime(s.mean, b), s.stars) << s.mean;
}

// --- the scene ---------------------------------------------------------------------------------------

#include "game/Stage10/Stage10Home.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/random.hpp"
#include "platform/system.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage10_bot.hpp"

using namespace playtest;
using game::Stage10::Stage10Home;
namespace hl = pf::headless;

namespace {

const std::string kHorn = "Sound/Stage10/whistle.mp3", kWrong = "Sound/global/wrong.mp3";

class Stage10Test : public StageTest {
 protected:
  std::shared_ptr<Stage10Home> start() {
    s = openStage<Stage10Home>("Stage10.Stage10Home");
    return s;
  }
  // Runs to the next deal; dealFrame is then the frame it ran on, and play-clock tick j runs on
  // dealFrame + j.
  void toDeal() {
    // Both conditions are needed to tell a new deal from a solved round, which is in Wait, or a
    // lost one, whose controls are off. A failed ASSERT leaves just this helper, with dealFrame
    // unchanged.
    ASSERT_TRUE(hl::runUntil([&] { return s->state == game::ReadyState::Play && s->controlsAttached(); }, 80));
    dealFrame = hl::frame();
  }
  // A honk whose end arrives after exactly k play-clock ticks of the round.
  void honkAfterTicks(int horn, int k) {
    auto p = hl::centreOf(hl::findByName("horn" + std::to_string(horn)));
    // The touch begins after frame dealFrame + k - 1 and ends after the next one has run, so k =
    // 19 gives a round time of 19 * 31 = 589. Called later than that first frame, the step count
    // would be negative.
    hl::step(static_cast<int>(dealFrame + k - 1 - hl::frame()));
    hl::touch(8, "began", p.x, p.y);
    hl::step(1);
    hl::touch(8, "ended", p.x, p.y);
    hl::step(1);
  }
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name. An
  // empty result means the dog is no longer in the tree as an image.
  std::string dogFile(int i) {
    auto d = std::dynamic_pointer_cast<pf::Image>(hl::findByName("dog" + std::to_string(i)));
    return d ? d->file.substr(d->file.rfind('/') + 1) : "";
  }
  std::string clockText() { return hl::info(*hl::findByName("txtTimePlay")).text; }
  std::shared_ptr<Stage10Home> s;
  int64_t dealFrame = 0;
};

// A deal the honks can solve at once: bark once, dog 1 sitting, dogs 2 and 3 standing.
std::vector<double> oneHonkDeal() { return {1, 2, 3, 3}; }

}  // namespace

TEST_F(Stage10Test, ReadyPhaseGoTheDealAndTheLimitRunningOutOnTick68) {
  start();
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), 1);
  auto go = hl::findByName("go");
  hl::step(3 * 4);  // ready tick 4: count 600
  EXPECT_FALSE(go->isVisible);
  hl::step(3);  // tick 5: 500, below 600
  EXPECT_TRUE(go->isVisible);
  EXPECT_EQ(plays("Sound/global/action.mp3"), 1);
  EXPECT_FALSE(hl::findByName("horn1")->isVisible);
  toDeal();
  EXPECT_EQ(dealFrame, f0 + 33);  // the eleventh ready tick
  EXPECT_FALSE(go->isVisible);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(hl::findByName("horn" + std::to_string(i))->isVisible);
  EXPECT_EQ(clockText(), "02:10");
  bool barked = false;
  for (const auto& c : pf::audio::recorded())
    if (c.op == "play" && c.file == "Sound/Stage10/Dog1.mp3") {
      barked = true;
      EXPECT_GE(c.loops, 1);
      EXPECT_LE(c.loops, 3);
    }
  EXPECT_TRUE(barked);
  hl::step(static_cast<int>(dealFrame + 67 - hl::frame()));
  // 23 ms are left here, so the next tick of 31 passes zero, and the text stops at 00:00.
  EXPECT_EQ(s->playClock, 2100 - 67 * 31);
  EXPECT_TRUE(s->controlsAttached());
  hl::step(1);  // tick 68
  EXPECT_EQ(clockText(), "00:00");
  EXPECT_FALSE(s->controlsAttached());
  // 300 ms are nine frames at 30 a second: eight must bring no popup, the ninth does.
  hl::step(8);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(1);  // 300 ms later
  ASSERT_EQ(popups.fails.size(), 1u);
  EXPECT_EQ(popups.fails[0].value, 0);
  EXPECT_EQ(popups.fails[0].stage, 10);
}

// Dogs 2 and 3 stay sitting, so the round is still open once dog 1 stands, and the third honk
// finds the horns working.
TEST_F(Stage10Test, ALyingDogStandsAfterTwoHonksAndAThirdLoses) {
  pf::random::script({2, 1, 1, 1, 2, 2});  // dog 1 lying, dog 2 drawn again till it sits, dog 3 sits
  start();
  toDeal();
  EXPECT_EQ(dogFile(1), "Doglye.png");
  EXPECT_EQ(dogFile(2), "Dogsit.png");
  EXPECT_EQ(dogFile(3), "Dogsit.png");
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("dog1")).position.x, 60);
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("dog3")).position.x, 260);
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("dog1")).position.y, game::G.Y + 30);
  const int vibrations = pf::system::record().vibrations;
  stage10bot::honk(1);
  EXPECT_EQ(pf::system::record().vibrations, vibrations + 2);  // the start and the end of the touch
  EXPECT_EQ(dogFile(1), "Dogsit.png");
  stage10bot::honk(1);
  EXPECT_EQ(dogFile(1), "Dogstand.png");
  EXPECT_EQ(plays(kHorn), 2);
  EXPECT_EQ(plays(kWrong), 0);
  stage10bot::honk(1);
  EXPECT_EQ(plays(kWrong), 1);
  EXPECT_EQ(dogFile(1), "Dogstand.png");
  EXPECT_FALSE(s->controlsAttached());
  hl::step(8);
  EXPECT_TRUE(popups.fails.empty());
  hl::step(1);  // 9 frames after the honk's end
  ASSERT_EQ(popups.fails.size(), 1u);
  hl::step(30);
  EXPECT_EQ(popups.fails.size(), 1u);
}

TEST_F(Stage10Test, ADogStandingAtTheDealLosesOnAnyHonk) {
  pf::random::script({3, 1, 2, 3});
  start();
  toDeal();
  EXPECT_EQ(dogFile(3), "Dogstand.png");
  const int64_t at = hl::frame();
  stage10bot::honk(3);
  EXPECT_EQ(plays(kWrong), 1);
  ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 20));
  EXPECT_EQ(popups.fails[0].frame - at, 2 + 9);  // the honk's end, then 300 ms
}

// Without focus, a touch is the horn's under the finger: one begun on horn 1 and ended on horn 2
// honks horn 2, and horn 1 takes its size back at the end. A touch begun before the deal honks nothing.
TEST_F(Stage10Test, AHonkBelongsToTheHornTheTouchEndsOn) {
  pf::random::script({1, 1, 2, 1});
  start();
  auto h1 = hl::findByName("horn1"), h2 = hl::findByName("horn2");
  auto p1 = hl::centreOf(h1), p2 = hl::centreOf(h2);
  hl::touch(3, "began", p1.x, p1.y);  // during the ready phase
  toDeal();
  hl::touch(3, "ended", p1.x, p1.y);
  hl::step(1);
  EXPECT_EQ(dogFile(1), "Doglye.png");
  EXPECT_EQ(plays(kHorn) + plays(kWrong), 0);

  hl::touch(4, "began", p1.x, p1.y);
  hl::step(1);
  EXPECT_FLOAT_EQ(h1->width, 90 * 0.86f);
  hl::touch(4, "moved", p2.x, p2.y);
  hl::touch(4, "ended", p2.x, p2.y);
  hl::step(1);
  EXPECT_EQ(dogFile(1), "Doglye.png");
  EXPECT_EQ(dogFile(2), "Dogstand.png");
  EXPECT_EQ(plays(kHorn), 1);
  EXPECT_FLOAT_EQ(h1->width, 90 * 0.86f);  // the first horn stays shrunk until a touch ends on it
  EXPECT_FLOAT_EQ(h2->width, 90);
  auto h3 = hl::findByName("horn3");
  auto p3 = hl::centreOf(h3);
  hl::touch(5, "began", p3.x, p3.y);
  hl::step(1);
  hl::touch(5, "ended", p1.x, p1.y);
  hl::step(1);
  EXPECT_EQ(plays(kHorn), 2);
  EXPECT_FLOAT_EQ(h1->width, 90);
  EXPECT_FLOAT_EQ(h3->width, 90 * 0.86f);
}

struct RatingCase {
  int ticks;
  const char* picture;  // nullptr: none
};

class Stage10Ratings : public Stage10Test, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(Stage10Ratings, RoundTimeIsTheTicksGoneAndRatesTheRound) {
  const auto c = GetParam();
  auto script = oneHonkDeal();
  pf::random::script(script);
  start();
  toDeal();
  honkAfterTicks(1, c.ticks);
  EXPECT_EQ(s->times[0], 31 * c.ticks);
  EXPECT_EQ(s->state, game::ReadyState::Wait);
  // The frame that handled the honk's end has already run, so 14 more stop one short of the 15
  // that clear the dogs and bring up the rating.
  hl::step(14);  // the 500 ms with the dogs standing
  EXPECT_EQ(dogFile(1), "Dogstand.png");
  for (const char* f : {"perfect", "good", "ok"})
    EXPECT_FALSE(hl::findByFile(std::string("Images/gui/") + f + ".png")->isVisible) << f;
  hl::step(1);
  EXPECT_EQ(dogFile(1), "");
  for (const char* f : {"perfect", "good", "ok"}) {
    // The pointer is tested first because a std::string must not be built from nullptr; at 39
    // ticks, 1209 ms, all three pictures stay hidden.
    const bool shown = c.picture && std::string(c.picture) == f;
    EXPECT_EQ(hl::findByFile(std::string("Images/gui/") + f + ".png")->isVisible, shown) << f;
  }
  EXPECT_TRUE(hl::findByFile("Images/gui/txtRound/2.png"));
}

INSTANTIATE_TEST_SUITE_P(Stage10, Stage10Ratings,
                         ::testing::Values(RatingCase{19, "perfect"}, RatingCase{20, "good"}, RatingCase{29, "good"},
                                           RatingCase{30, "ok"}, RatingCase{38, "ok"}, RatingCase{39, nullptr}),
                         [](const ::testing::TestParamInfo<RatingCase>& i) {
                           return "Ticks" + std::to_string(i.param.ticks) + (i.param.picture ? i.param.picture : "None");
                         });

// Ten rounds of 32 ticks: the mean 992, four stars; the limits fall from round 7.
TEST_F(Stage10Test, TenRoundsOf992GiveFourStarsAndTheLimitsFallFromRoundSeven) {
  // A deal takes four numbers here, the barks and three dogs, because dog 2's 3 differs from dog
  // 1's 2 and needs no second draw. Ten rounds use forty.
  std::vector<double> script;
  for (int r = 0; r < 10; ++r) {
    auto d = oneHonkDeal();
    script.insert(script.end(), d.begin(), d.end());
  }
  pf::random::script(script);
  start();
  const int limits[] = {2100, 2100, 2100, 2100, 2100, 2100, 2000, 1900, 1800, 1700};
  for (int r = 0; r < 10; ++r) {
    toDeal();
    EXPECT_EQ(s->playClock, limits[r]) << "round " << r + 1;
    honkAfterTicks(1, 32);
  }
  ASSERT_TRUE(hl::runUntil([&] { return !popups.wins.empty(); }, 30));
  // dealFrame is still that of round 10; the 33 are its 32 ticks and the frame that handles the
  // touch's end.
  EXPECT_EQ(popups.wins[0].frame - (dealFrame + 33), 15 + 3);  // 500 ms, then 100 ms
  EXPECT_EQ(popups.wins[0].value, 992);
  EXPECT_EQ(popups.wins[0].stars, 4);
  EXPECT_EQ(popups.wins[0].labels, (std::vector<int>{1150, 1100, 1050, 1000, 950}));
  EXPECT_TRUE(hl::findByFile("Images/gui/ok.png") && !hl::findByFile("Images/gui/ok.png")->isVisible);
}

TEST_F(Stage10Test, ThePauseHoldsTheThemeButNotABarkThatIsPlaying) {
  pf::random::script({3, 1, 2, 3});
  start();
  toDeal();
  int bark = 0, theme = 0;
  // Channels count from 1, so 0 can mark a sound that was not found, and the ASSERT below stops
  // before it is used.
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch) {
    auto info = pf::audio::channelInfo(ch);
    if (info.file == "Sound/Stage10/Dog1.mp3") bark = ch;
    if (info.file == "Sound/global/themeMusic.mp3") theme = ch;
  }
  ASSERT_TRUE(bark && theme);
  EXPECT_EQ(pf::audio::channelInfo(bark).loops, 3);  // three further passes
  press("pauseButton");
  EXPECT_EQ(pf::audio::channelInfo(theme).mode, pf::audio::ChannelMode::Paused);
  EXPECT_EQ(pf::audio::channelInfo(bark).mode, pf::audio::ChannelMode::Playing);
  popups.resume();
  EXPECT_EQ(pf::audio::channelInfo(theme).mode, pf::audio::ChannelMode::Playing);
}

TEST_F(Stage10Test, APauseInTheHalfSecondAfterASolvedRoundKeepsTheDogsTillTheResume) {
  pf::random::script(oneHonkDeal());
  start();
  toDeal();
  honkAfterTicks(1, 10);
  // Four of the 15 frames pass before the pause. The 60 that follow would outlast the rest if the
  // wait ran on, so dogs still standing prove it is held. After the resume 8 frames are too few to
  // end it, and 12 more are enough.
  hl::step(4);
  press("pauseButton");
  hl::step(60);
  EXPECT_EQ(dogFile(1), "Dogstand.png");
  popups.resume();
  hl::step(8);
  EXPECT_EQ(dogFile(1), "Dogstand.png");
  ASSERT_TRUE(hl::runUntil([&] { return dogFile(1).empty(); }, 12));
  EXPECT_TRUE(hl::findByFile("Images/gui/perfect.png")->isVisible);
}

// The mended resume: after a lost round nothing comes back, and one fail popup follows.
TEST_F(Stage10Test, APauseBeforeTheFailPopupBringsNoHornsBack) {
  for (bool timeOut : {false, true}) {
    pf::random::script({1, 1, 2, 3});
    start();
    toDeal();
    if (timeOut) {
      hl::step(static_cast<int>(dealFrame + 69 - hl::frame()));
      ASSERT_EQ(clockText(), "00:00");
    } else {
      stage10bot::honk(3);  // dog 3 stood already
    }
    // Two frames lie inside the nine between the loss and its popup, so the pause falls while the
    // popup is still pending.
    hl::step(2);
    press("pauseButton");
    hl::step(30);
    popups.resume();
    EXPECT_FALSE(s->controlsAttached()) << timeOut;
    const int honks = plays(kHorn) + plays(kWrong);
    stage10bot::honk(1);
    stage10bot::honk(2);
    EXPECT_EQ(plays(kHorn) + plays(kWrong), honks);
    ASSERT_TRUE(hl::runUntil([&] { return !popups.fails.empty(); }, 12));
    hl::step(40);
    EXPECT_EQ(popups.fails.size(), 1u);
    EXPECT_TRUE(popups.wins.empty());
    popups = {};
    popups.install();
    pf::scene::gotoScene("Home.Home");
    hl::step(2);
  }
}

TEST_F(Stage10Test, AReplayBeforeAResultPopupLeavesNoPopupAndRestartsAtRoundOne) {
  // Within 600 ms of round 10 solved.
  start();
  // The deals are random, so the honks are read from the pictures, once per round before any honk
  // changes them. The worst deal needs 2 + 1 + 2 = 5, far less than the limit allows.
  for (int r = 0; r < 9; ++r) {
    toDeal();
    auto n = stage10bot::needed();
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < n[static_cast<size_t>(i)]; ++k) stage10bot::honk(i + 1);
  }
  toDeal();
  EXPECT_EQ(s->playClock, 1700);
  auto n = stage10bot::needed();
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < n[static_cast<size_t>(i)]; ++k) stage10bot::honk(i + 1);
  ASSERT_EQ(s->solved, 10);
  // The win popup is due 18 frames after the last honk: these 10 fall short of it, and the 20
  // after the replay go past it.
  hl::step(10);
  press("replayButton");
  hl::step(20);  // past where the popup would have come
  EXPECT_TRUE(popups.wins.empty());
  EXPECT_EQ(s->solved, 0);
  toDeal();
  EXPECT_EQ(s->playClock, 2100);

  // Within 300 ms of a lost round.
  stage10bot::honkTooMany();
  ASSERT_FALSE(s->controlsAttached());
  ASSERT_EQ(plays(kWrong), 1);
  press("replayButton");
  // Twelve frames outlast the nine before a fail popup but not the 33 of the new ready phase, so
  // the state is still Start.
  hl::step(12);
  EXPECT_TRUE(popups.fails.empty());
  EXPECT_EQ(s->state, game::ReadyState::Start);
}

namespace {
struct BotCase {
  int delay, missRound;
  bool won;
  int stars;
};
}  // namespace

class Stage10Bot : public Stage10Test, public ::testing::WithParamInterface<BotCase> {};

// The reported value is compared with the scene's own mean, because random deals leave the exact
// time open.
TEST_P(Stage10Bot, PlaysToItsEnd) {
  const auto c = GetParam();
  start();
  stage10bot::Bot{c.delay, c.missRound}.play(f0, [&] { return !popups.wins.empty() || !popups.fails.empty(); });
  if (c.won) {
    ASSERT_EQ(popups.wins.size(), 1u);
    EXPECT_EQ(popups.wins[0].stage, 10);
    EXPECT_EQ(popups.wins[0].stars, c.stars);
    EXPECT_EQ(popups.wins[0].value, s->mean);
  } else {
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].stage, 10);
    EXPECT_EQ(popups.fails[0].value, s->mean);
    EXPECT_TRUE(popups.wins.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Stage10, Stage10Bot,
                         ::testing::Values(BotCase{0, 0, true, 5}, BotCase{38, 0, true, 0}, BotCase{0, 4, false, 0},
                                           BotCase{80, 0, false, 0}),
                         [](const ::testing::TestParamInfo<BotCase>& i) { return "Delay" + std::to_string(i.param.delay) + "MissRound" + std::to_string(i.param.missRound) + "Stars" + std::to_string(i.param.stars); });

class Stage10Screens : public RealPopupsTest {};

TEST_F(Stage10Screens, MidGame) {
  auto s = open<Stage10Home>("Stage10.Stage10Home");
  ASSERT_TRUE(hl::runUntil([&] { return s->state == game::ReadyState::Play; }, 80));
  hl::step(10);
  shoot("stage10_midgame");
}
