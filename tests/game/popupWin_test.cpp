// The win popup as a play scene opens it: the star timeline, the buttons' unlock, the next stage, the
// value and its unit, the labels, Home and Replay, and the stage's replay leaving the slide alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/popup/popupWin.hpp"
#include "support/popup_harness.hpp"

using namespace game;
using popuptest::PopupTest;
namespace hl = pf::headless;

namespace {

// Compared as whole strings with the recorded sounds, so a renamed sound file has to be changed
// here too.
constexpr const char* kStarSound = "Sound/global/star.mp3";
constexpr const char* kPass = "Sound/global/pass.mp3";
constexpr const char* kFail = "Sound/global/fail.mp3";

int countOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

using WinPopupTest = PopupTest;

// Star k appears at 700 * k ms, the buttons one step after the last star, and the pass sound 200
// ms after that. With 3 stars: 700, 1400 and 2100, buttons at 2800, pass at 3000. With none, the
// buttons come at 700 and no pass sound follows.
TEST_F(WinPopupTest, StarTimelineForZeroToFiveStars) {
  for (int stars = 0; stars <= 5; ++stars) {
    SCOPED_TRACE("stars " + std::to_string(stars));
    unlocked.clear();
    pf::audio::clearRecorded();
    G.results = PlayerRecord::makeNew(popuptest::kDevice);
    G.results.LstState[5].Point = 10;  // stage 6 played before: a lower value is not better
    const double t0 = hl::timeMs();
    auto g = play->openWin(6, 5, stars, {6, 7, 8, 9, 10});
    auto home = PopupTest::find(g, "btnHome");
    auto replay = PopupTest::find(g, "btnReplay");
    auto share = PopupTest::find(g, "btnShareFace");
    ASSERT_TRUE(home && replay && share);
    // Checked before any frame is stepped: the fail sound belongs to the opening, not to the
    // timeline.
    EXPECT_EQ(countOf(soundsPlayed(), kFail), stars == 0 ? 1 : 0);

    std::vector<double> starTimes;
    double unlockTime = -1, passTime = -1;
    // Runs 300 ms past the moment of the pass sound, so a star or sound too many would still be
    // counted.
    while (hl::timeMs() < t0 + 700 * (stars + 1) + 500) {
      hl::step();
      // Times are noted at the first frame that shows a change; -1 stands for not seen yet. The
      // steps of 700 and 200 ms are 21 and 6 whole frames at 30 a second, which is why a tolerance
      // of 0.5 ms is enough.
      const int shown = countNamed(g, "animationStar");
      while (static_cast<int>(starTimes.size()) < shown) starTimes.push_back(hl::timeMs() - t0);
      if (unlockTime < 0 && home->isVisible) unlockTime = hl::timeMs() - t0;
      if (passTime < 0 && countOf(soundsPlayed(), kPass) > 0) passTime = hl::timeMs() - t0;
    }
    ASSERT_EQ(static_cast<int>(starTimes.size()), stars);
    for (int k = 1; k <= stars; ++k) EXPECT_NEAR(starTimes[static_cast<size_t>(k - 1)], 700.0 * k, 0.5) << k;
    EXPECT_NEAR(unlockTime, 700.0 * (stars + 1), 0.5);
    EXPECT_TRUE(replay->isVisible);
    EXPECT_EQ(share->isVisible, stars > 0);
    if (stars > 0) {
      EXPECT_NEAR(passTime, 700.0 * (stars + 1) + 200, 0.5);
    } else {
      EXPECT_LT(passTime, 0);
    }
    EXPECT_EQ(countOf(soundsPlayed(), kStarSound), stars);
    // Stage 7 opens although 5 does not beat the stored 10: winning counts for the unlock, not
    // improving.
    EXPECT_EQ(unlocked, stars > 0 ? std::vector<int>{7} : std::vector<int>{});
    // Each star sits on its slot at half scale and stays on its last frame.
    int k = 0;
    // The stars are direct children of the popup's first child, in the order they appeared, so k
    // is also the slot: x is 45, 103, 161, 219 and 277.
    for (auto& c : std::static_pointer_cast<pf::Group>(g->child(0))->children()) {
      if (c->name != "animationStar") continue;
      auto* s = static_cast<pf::Sprite*>(c.get());
      EXPECT_FLOAT_EQ(s->x, 45.0f + 58.0f * k);
      EXPECT_FLOAT_EQ(s->y, 130);
      EXPECT_FLOAT_EQ(s->xScale, 0.5f);
      EXPECT_EQ(s->frame(), 7);
      ++k;
    }
    g->removeSelf();
  }
}

// Stage numbers count from 1, so the index c.stage is the stage after the one played: for stage 4,
// LstState[4] is stage 5. Stage 18 has no next one, which is why the set-up skips it and nothing
// may be opened.
TEST_F(WinPopupTest, NextStageIsOpenedOnlyWhenWonAndStillLocked) {
  struct Case {
    int stage, stars;
    bool nextOpen;
    std::vector<int> want;
  };
  const Case cases[] = {
      {4, 1, false, {5}}, {4, 0, false, {}}, {3, 5, true, {}}, {18, 5, false, {}}, {17, 2, false, {18}},
  };
  for (const Case& c : cases) {
    unlocked.clear();
    G.results = PlayerRecord::makeNew(popuptest::kDevice);
    if (c.stage < 18) G.results.LstState[static_cast<size_t>(c.stage)].UnLock = c.nextOpen ? 1 : 0;
    auto g = play->openWin(c.stage, 100, c.stars, {1, 2, 3, 4, 5});
    // Read right after opening, so the unlock must not wait for the star animation.
    EXPECT_EQ(unlocked, c.want) << "stage " << c.stage << " stars " << c.stars;
    g->removeSelf();
  }
}

// The buttons' time depends on the star count. 9 is cut to 5, so they are due at 700 * 6 = 4200
// ms, and -3 is raised to 0, so they are due at 700 ms.
TEST_F(WinPopupTest, StarsOutsideZeroToFiveAreClampedSoTheButtonsUnlock) {
  const double t0 = hl::timeMs();
  auto high = play->openWin(1, 50, 9, {1, 2, 3, 4, 5});
  stepTo(t0, 4200);
  EXPECT_TRUE(PopupTest::find(high, "btnHome")->isVisible);
  EXPECT_EQ(countNamed(high, "animationStar"), 5);
  high->removeSelf();

  const double t1 = hl::timeMs();
  auto low = play->openWin(1, 50, -3, {1, 2, 3, 4, 5});
  stepTo(t1, 700);
  EXPECT_TRUE(PopupTest::find(low, "btnHome")->isVisible);
  EXPECT_EQ(countNamed(low, "animationStar"), 0);
  EXPECT_EQ(popupWin::latest()->stars, 0);
}

// The row holds one child per digit: 2650 gives four and 0 gives one. A negative value such as -20
// takes a single digit as well.
TEST_F(WinPopupTest, ValueUnitAndLabels) {
  struct Case {
    int stage, value;
    bool timeUnit;
    size_t digits;
  };
  const Case cases[] = {{4, 2650, true, 4}, {8, 31, true, 2}, {1, 0, false, 1}, {11, -20, false, 1}, {13, 7, false, 1}};
  for (const Case& c : cases) {
    auto g = play->openWin(c.stage, c.value, 3, {1250, 1200, 1150, 1100, 1050});
    auto row = std::static_pointer_cast<pf::Group>(PopupTest::find(g, "value"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->numChildren(), c.digits) << c.stage;
    EXPECT_FLOAT_EQ(row->x, -160);
    EXPECT_FLOAT_EQ(row->y, 90);
    // The last digit is centred at x 144 and the row grows to the left.
    EXPECT_FLOAT_EQ(row->child(0)->localToContent(0, 0).x, 144);
    EXPECT_EQ(PopupTest::find(g, "ms")->isVisible, c.timeUnit);
    EXPECT_EQ(PopupTest::find(g, "pts")->isVisible, !c.timeUnit);
    g->removeSelf();
  }
  // The labels come from the last argument, in the order given. Their x positions are those of the
  // star slots, so each star lands in the column of its label.
  auto g = play->openWin(7, 1100, 2, {1250, 1200, 1150, 1100, 1050});
  std::vector<std::string> texts;
  std::vector<float> xs;
  for (auto& c : std::static_pointer_cast<pf::Group>(g->child(0))->children())
    if (c->name == "txtLevel") {
      texts.push_back(static_cast<pf::Text*>(c.get())->text());
      xs.push_back(c->x);
      EXPECT_FLOAT_EQ(c->y, 150);
      EXPECT_EQ(static_cast<pf::Text*>(c.get())->font, "Forte");
      EXPECT_FLOAT_EQ(static_cast<pf::Text*>(c.get())->color.b, 0);
    }
  EXPECT_EQ(texts, (std::vector<std::string>{"1250", "1200", "1150", "1100", "1050"}));
  EXPECT_EQ(xs, (std::vector<float>{45, 103, 161, 219, 277}));
}

// Two stars bring the buttons at 2100 ms, about 63 frames, so the early tap and the 20 frames
// after it fall inside the animation.
TEST_F(WinPopupTest, ButtonsDoNothingDuringTheAnimationThenHomeFadesInOverTenMs) {
  G.results.LstState[0].Point = 99;
  auto g = play->openWin(1, 40, 2, {24, 28, 32, 36, 40});
  hl::step(2);
  // Where Home will be: the hidden button takes no touch; the backdrop swallows it.
  auto home = PopupTest::find(g, "btnHome");
  hl::tapAt(home->x, home->y);
  hl::step(20);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Test.Play");
  EXPECT_FALSE(g->isRemoved());
  EXPECT_EQ(play->replays, 0);

  hl::runUntil([&] { return home->isVisible; }, 200);
  // Drops the sounds of the timeline, so the count below covers the tap alone.
  pf::audio::clearRecorded();
  tapButton(g, "btnHome");
  hl::runUntil([&] { return g->isRemoved(); }, 30);
  EXPECT_TRUE(g->isRemoved());
  EXPECT_EQ(countOf(soundsPlayed(), "Sound/global/blop.mp3"), 1);
  // The content went at once, the change of scene lasts 10 ms: done by the next frame.
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  hl::step(1);
  EXPECT_FALSE(pf::scene::isChanging());
}

// The stage cancels its own transitions inside onReplay, while the popup's slide is already under
// way. If that also cancelled the slide, the popup would never be removed and would cover the new
// game.
TEST_F(WinPopupTest, ReplayCallsTheStageAtOnceAndTheStageCancellingItsOwnLeavesTheSlide) {
  G.results.LstState[0].Point = 99;
  auto g = play->openWin(1, 40, 0, {24, 28, 32, 36, 40});
  auto replay = PopupTest::find(g, "btnReplay");
  hl::runUntil([&] { return replay->isVisible; }, 100);
  const int ticksBefore = play->clockTicks;
  // Press and release are sent separately instead of through tapButton, so the test can stop at
  // the frame in which onReplay runs and look at the popup then.
  hl::pressObject(replay);
  auto c = hl::centreOf(replay);
  hl::touch(1, "ended", c.x, c.y);
  // The release runs after the 400 ms spring; onReplay runs then, at once, while the popup still stands.
  hl::runUntil([&] { return play->replays > 0; }, 30);
  ASSERT_EQ(play->replays, 1);
  EXPECT_FALSE(g->isRemoved());
  EXPECT_EQ(pf::transition::countFor(g.get()), 1);  // the slide survived the stage's cancelAll
  const double t = hl::timeMs();
  hl::runUntil([&] { return g->isRemoved(); }, 10);
  EXPECT_TRUE(g->isRemoved());
  // The slide lasts 100 ms; the tolerance of 34 is one frame at 30 a second.
  EXPECT_NEAR(hl::timeMs() - t, 100, 34);
  EXPECT_EQ(play->replays, 1);
  // The stage's new game runs.
  hl::step(10);
  EXPECT_GT(play->clockTicks, ticksBefore);
}

// The sound setting silences what the popup plays but must not skip the stop at opening, or music
// that is already running would go on under it.
TEST_F(WinPopupTest, SoundOffIsSilentButStillStopsTheStageMusic) {
  G.configs.sound = false;
  pf::audio::play(pf::audio::loadSound("Sound/global/themeMusic.mp3"), {0, -1, nullptr});
  auto g = play->openWin(2, 40, 3, {28, 31, 34, 37, 40});
  EXPECT_EQ(stops(), 1);
  EXPECT_FALSE(pf::audio::isChannelActive(1));
  // The theme music started above was recorded too and is dropped here. The 200 frames that follow
  // reach well past the pass sound, due at 3000 ms for three stars.
  pf::audio::clearRecorded();
  hl::step(200);
  EXPECT_TRUE(soundsPlayed().empty());
}

// Stage 12 has no stored result, so 400 with 3 stars is way A and the post goes out at once. After
// 120 frames, 4000 ms, the buttons have been due since 2800, so a hidden share button is not just
// late.
TEST_F(WinPopupTest, LoggedInNeverShowsShareAndPostsAfterABetterResult) {
  G.configs.isLogIn = true;
  auto g = play->openWin(12, 400, 3, {480, 450, 420, 390, 360});
  EXPECT_EQ(logins, std::vector<int>{12});  // at opening, way A
  hl::step(120);
  EXPECT_TRUE(PopupTest::find(g, "btnHome")->isVisible);
  EXPECT_FALSE(PopupTest::find(g, "btnShareFace")->isVisible);
}

TEST_F(WinPopupTest, ShareStartsTheSocialLoginOnEveryRelease) {
  G.results.LstState[2].Point = 99;  // not better: no post at opening
  auto g = play->openWin(3, 10, 1, {20, 22, 24, 26, 28});
  auto share = PopupTest::find(g, "btnShareFace");
  // With one star the buttons come at 1400 ms and the pass sound 6 frames later. The 7 frames
  // below step over it, so the silence checked at the end is that of the button.
  hl::runUntil([&] { return share->isVisible; }, 100);
  hl::step(7);  // past the pass sound
  pf::audio::clearRecorded();
  tapButton(g, "btnShareFace");
  // 14 frames are about 467 ms, enough for the button's 400 ms spring to end and its release to
  // run before the next tap.
  hl::step(14);
  tapButton(g, "btnShareFace");
  hl::step(14);
  EXPECT_EQ(logins, (std::vector<int>{3, 3}));
  EXPECT_TRUE(soundsPlayed().empty());  // no click
  EXPECT_TRUE(share->isVisible);
}
