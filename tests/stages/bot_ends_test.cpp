// The stages' bots played to each of their ends, one row a game: the end's popup (win or fail) for the
// right stage, and where the row gives them the value, the stars and the frame of the popup. What a stage
// checks beyond that stays with its own tests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/sceneNames.hpp"
#include "game/stageFacts.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "testkit/built_stages.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

using Ended = std::function<bool()>;

struct BotEnd {
  int stage = 0;
  const char* name = "";
  std::optional<uint64_t> seed;  // seeded before the scene opens; else the runtime's own seed
  std::function<void(int64_t f0, const Ended& ended)> play;
  bool won = true;
  std::optional<int> value;  // of the popup
  int stars = 0;             // of the win popup
  std::optional<int64_t> endFrame;  // frames from creation to the popup
};

void PrintTo(const BotEnd& e, std::ostream* os) { *os << "stage " << e.stage << " " << e.name; }

BotEnd stage1(int target, int stars, const char* name) {
  return {1, name, {}, [target](int64_t f0, const Ended& ended) { stage1bot::Bot{f0, target}.play(ended); },
          true, target, stars, {}};
}

BotEnd stage2(const char* name, int target, bool fall, bool won, std::optional<int> value, int stars) {
  return {2, name, {}, [=](int64_t, const Ended& ended) {
            stage2bot::Bot bot;
            bot.target = target;
            bot.fall = fall;
            bot.play(ended);
          }, won, value, stars, {}};
}

BotEnd stage3(const char* name, int target, bool fail, int stars) {
  return {3, name, {}, [=](int64_t, const Ended& ended) {
            stage3bot::Bot bot;
            bot.target = target;
            bot.fail = fail;
            bot.play(ended);
          }, !fail, fail ? std::optional<int>{} : target, stars, {}};
}

BotEnd stage9(const char* name, int delay, int missRound, bool won, int stars) {
  return {9, name, {}, [=](int64_t f0, const Ended& ended) { stage9bot::Bot{delay, missRound}.play(f0, ended); },
          won, {}, stars, {}};
}

BotEnd stage13(const char* name, int target, bool fall, int value, int stars, int64_t frame) {
  return {13, name, 13, [=](int64_t, const Ended& ended) { stage13bot::Bot{target, fall}.play(ended); },
          !fall, fall ? std::optional<int>{} : value, stars, frame};
}

// The lead-in is 20 ticks; the value is the frames played × 34 ÷ 100 + 1.
BotEnd stage14(const char* name, int frames, int value, int stars) {
  return {14, name, 14, [=](int64_t, const Ended& ended) { stage14bot::Bot{frames}.play(ended); },
          true, value, stars, 20 + frames};
}

BotEnd stage17(const char* name, int loseInRound, int value, int stars, int64_t frame) {
  return {17, name, 17, [=](int64_t, const Ended& ended) {
            stage17bot::Bot bot;
            bot.loseInRound = loseInRound;
            bot.play(ended);
          }, true, value, stars, frame};
}

BotEnd stage18(const char* name, int delay, bool slap, bool missFirst, bool won, int value, int stars,
               int64_t frame) {
  return {18, name, 18, [=](int64_t, const Ended& ended) {
            stage18bot::Bot bot;
            bot.delay = delay;
            bot.slap = slap;
            bot.missFirst = missFirst;
            bot.play(ended);
          }, won, value, stars, frame};
}

const std::vector<BotEnd>& botEnds() {
  static const std::vector<BotEnd> ends = {
      // Stage 1: the bot stops hitting at its target.
      stage1(0, 0, "NoHit"), stage1(23, 0, "NoStarAt23"), stage1(24, 1, "OneStarAt24"),
      stage1(28, 2, "TwoStarsAt28"), stage1(32, 3, "ThreeStarsAt32"), stage1(36, 4, "FourStarsAt36"),
      stage1(39, 4, "FourStarsAt39"), stage1(40, 5, "FiveStarsAt40"), stage1(55, 5, "FiveStarsAt55"),
      // Stage 2: the bot catches its target, then lets the papers by; a fall fails.
      stage2("NoStar", 0, false, true, 0, 0), stage2("NoStarAt27", 27, false, true, 27, 0),
      stage2("OneStarAt28", 28, false, true, 28, 1), stage2("FiveStars", 40, false, true, {}, 5),
      stage2("Fall", 0, true, false, {}, 0),
      // Stage 3: steps on the track up to the target; a step off fails.
      stage3("NoStar", 0, false, 0), stage3("NoStarAt19", 19, false, 0), stage3("OneStarAt20", 20, false, 1),
      stage3("FourStarsAt27", 27, false, 4), stage3("FiveStarsAt28", 28, false, 5), stage3("Fail", 0, true, 0),
      // Stage 9: presses after a delay; a missed round fails, and so does a delay past the limit.
      stage9("FiveStars", 0, 0, true, 5), stage9("NoStar", 17, 0, true, 0), stage9("MissInRound6", 0, 6, false, 0),
      stage9("TooSlow", 60, 0, false, 0),
      // Stage 13: a seeded row; the bot hops until its target is shown, or into the first gap.
      stage13("NoStarAt20", 20, false, 20, 0, 688), stage13("OneStarAt42", 42, false, 42, 1, 688),
      stage13("ThreeStarsAt51", 50, false, 51, 3, 688), stage13("FiveStarsAt62", 58, false, 62, 5, 688),
      stage13("WholeRow", 1000, false, 104, 5, 688), stage13("Fall", 1000, true, 0, 0, 79),
      // Stage 14: the bot keeps the balance for a number of frames.
      stage14("NoStar", 467, 159, 0), stage14("OneStar", 468, 160, 1), stage14("FourStars", 702, 239, 4),
      stage14("FiveStars", 703, 240, 5),
      // Stage 17: the bot loses from a round on (0: never).
      stage17("FiveStars", 0, 10, 5, 5652), stage17("LosesRound1", 1, 0, 0, 4), stage17("LosesRound7", 7, 6, 1, 2875),
      stage17("LosesRound10", 10, 9, 4, 4918),
      // Stage 18: slaps after a delay; one that lets a mosquito escape, or misses first, fails.
      stage18("FiveStars", 1, true, false, true, 74, 5, 903), stage18("NoStar", 22, true, false, true, 774, 0, 1143),
      stage18("Escape", 1, false, false, false, 0, 0, 117), stage18("Miss", 1, true, true, false, 0, 0, 34),
  };
  return ends;
}

class BotEnds : public StageTest, public ::testing::WithParamInterface<BotEnd> {};

}  // namespace

TEST_P(BotEnds, EndOnTheirPopup) {
  const BotEnd& e = GetParam();
  if (e.seed) pf::random::seed(*e.seed);
  const int64_t f0 = hl::frame();
  pf::scene::gotoScene(game::scenes::stageHome(e.stage));
  e.play(f0, [&] { return !popups.wins.empty() || !popups.fails.empty(); });
  ASSERT_EQ(popups.wins.size() + popups.fails.size(), 1u);
  int64_t at = 0;
  if (e.won) {
    ASSERT_EQ(popups.wins.size(), 1u);
    const auto& w = popups.wins[0];
    EXPECT_EQ(w.stage, e.stage);
    EXPECT_EQ(w.value, e.value.value_or(w.value));
    EXPECT_EQ(w.stars, e.stars);
    const auto& bounds = game::stageFacts(e.stage).bounds;
    EXPECT_EQ(w.labels, std::vector<int>(bounds.begin(), bounds.end()));  // the stars' bounds, as printed
    at = w.frame;
  } else {
    ASSERT_EQ(popups.fails.size(), 1u);
    const auto& f = popups.fails[0];
    EXPECT_EQ(f.stage, e.stage);
    EXPECT_EQ(f.value, e.value.value_or(f.value));
    at = f.frame;
  }
  EXPECT_EQ(at - f0, e.endFrame.value_or(at - f0));
}

INSTANTIATE_TEST_SUITE_P(Stages, BotEnds, ::testing::ValuesIn(botEnds()), [](const auto& info) {
  return "Stage" + std::to_string(info.param.stage) + "_" + info.param.name;
});
