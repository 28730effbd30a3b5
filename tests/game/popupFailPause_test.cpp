// The fail and pause popups as play scenes open them: the locks (1.6 s and 0.6 s, tested when the
// release action runs), the faces, the scissors sound, Home and Replay, the pause popup's close button
// that answers at once, and Resume and Replay after the slide.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/popup/popupFail.hpp"
#include "game/popup/popupPause.hpp"
#include "support/popup_harness.hpp"

using namespace game;
using popuptest::PopupTest;
namespace hl = pf::headless;


class FailPauseTest : public PopupTest {
 protected:
  // Presses and lifts a button of the popup so that its release action runs at `releaseAt` ms after
  // t0 (the spring takes 400 ms after the lift), and steps to that frame.
  void releaseAt(const std::shared_ptr<pf::Group>& g, const std::string& name, double t0, double releaseAt) {
    stepTo(t0, releaseAt - 400 - 66.7);
    auto b = find(g, name);
    ASSERT_TRUE(b) << name;
    hl::pressObject(b);  // began in the next frame
    auto c = hl::centreOf(b);
    hl::touch(1, "ended", c.x, c.y);  // lifted in the frame after
    stepTo(t0, releaseAt);
  }
};

TEST_F(FailPauseTest, FailPopupLockFacesAndSound) {
  pf::audio::play(pf::audio::loadSound("Sound/global/themeMusic.mp3"), {0, -1, nullptr});
  pf::audio::clearRecorded();
  const double t0 = hl::timeMs();
  auto g = play->openFail(1234, 4);
  EXPECT_EQ(stops(), 1);  // all sound stopped at once
  auto angry = find(g, "angryFace"), smile = find(g, "smileFace"), cut = find(g, "cut");
  EXPECT_EQ(angry->alpha, 1);
  EXPECT_EQ(smile->alpha, 0);
  stepTo(t0, 66.7);
  EXPECT_TRUE(soundsPlayed().empty());
  stepTo(t0, 100);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Sound/global/cut.mp3"});
  stepTo(t0, 1466.7);
  EXPECT_EQ(smile->alpha, 0);
  stepTo(t0, 1500);
  EXPECT_EQ(smile->alpha, 1);
  EXPECT_EQ(angry->alpha, 0);
  EXPECT_EQ(cut->alpha, 0);
  auto p = popupFail::latest();
  EXPECT_FALSE(p->unlocked);  // 1.5 s to 1.6 s: smiling, still locked
  stepTo(t0, 1566.7);
  EXPECT_FALSE(p->unlocked);
  stepTo(t0, 1600);
  EXPECT_TRUE(p->unlocked);
  EXPECT_EQ(pf::timer::count(p->owner), 0);  // all three timers ended
  EXPECT_EQ(pf::transition::count(p->owner), 0);
}

TEST_F(FailPauseTest, FailPopupSilentWithSoundOffAtCreation) {
  G.configs.sound = false;
  auto g = play->openFail(0, 9);
  G.configs.sound = true;  // the setting is read once, at creation
  hl::step(60);
  EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(FailPauseTest, FailPopupButtonsActOnlyWhenTheirReleaseRunsAfterTheLock) {
  // A release that runs at 1.4 s does nothing, though the finger went up at 1.0 s.
  double t0 = hl::timeMs();
  auto g = play->openFail(3, 2);
  releaseAt(g, "btnReplay", t0, 1400);
  stepTo(t0, 1600);
  EXPECT_EQ(play->replays, 0);
  EXPECT_FALSE(g->isRemoved());
  // A finger lifted at 1.3 s acts: its release runs at 1.7 s. Replay removes the popup first.
  g->removeSelf();
  int calls = 0;
  bool removedAtCall = false;
  std::shared_ptr<pf::Group> g2;
  g2 = popupFail::make(3, 2, [&] {
    ++calls;
    removedAtCall = g2->isRemoved();
  });
  play->view->insert(g2);
  popup::showInPlace(g2);
  t0 = hl::timeMs();
  pf::audio::clearRecorded();
  releaseAt(g2, "btnReplay", t0, 1734);
  hl::runUntil([&] { return calls > 0; }, 30);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(removedAtCall);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Sound/global/cut.mp3"});  // no click of its own
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Test.Play");
}

TEST_F(FailPauseTest, FailPopupHomeRemovesThenFadesHome) {
  const double t0 = hl::timeMs();
  auto g = play->openFail(std::nullopt, 13);
  releaseAt(g, "btnHome", t0, 1800);
  hl::runUntil([&] { return g->isRemoved(); }, 30);
  EXPECT_TRUE(g->isRemoved());
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_TRUE(pf::scene::isChanging());
  hl::step(7);  // 200 ms fade
  EXPECT_FALSE(pf::scene::isChanging());
}

TEST_F(FailPauseTest, PauseDropsInPausesTheStageAndLocksForSixTenths) {
  const double t0 = hl::timeMs();
  auto g = play->openPause();
  ASSERT_TRUE(play->wrapper);
  EXPECT_EQ(play->wrapper->y, -300);
  EXPECT_EQ(g->parent(), play->wrapper.get());
  hl::step(1);
  EXPECT_EQ(play->pauses, 1);  // at the start of the drop
  const int ticks = play->clockTicks;
  stepTo(t0, 400);
  EXPECT_NEAR(play->wrapper->y, 0, 0.001);  // dropped in although the stage paused what it owns
  EXPECT_EQ(play->clockTicks, ticks);
  auto p = popupPause::latest();
  stepTo(t0, 566.7);
  EXPECT_FALSE(p->unlocked);
  stepTo(t0, 600);
  EXPECT_TRUE(p->unlocked);
  EXPECT_EQ(popupPause::option().change.effect, pf::scene::Effect::Fade);
  EXPECT_EQ(popupPause::option().change.ms, 200);
}

TEST_F(FailPauseTest, PauseButtonsBeforeTheLockDoNothingCloseAnswersAtOnce) {
  for (const char* name : {"btnHome", "btnResume", "btnReplay"}) {
    SCOPED_TRACE(name);
    const double t0 = hl::timeMs();
    auto g = play->openPause();
    releaseAt(g, name, t0, 566.7);
    hl::step(1);
    EXPECT_FALSE(g->isRemoved());
    EXPECT_EQ(play->resumes + play->replays, 0);
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Test.Play");
    g->removeSelf();
    hl::step(16);
  }
  // Close at 0.45 s: onResume at once, the popup still sliding; gone 100 ms later.
  const double t0 = hl::timeMs();
  auto g = play->openPause();
  releaseAt(g, "btnExit", t0, 466.7);
  EXPECT_EQ(play->resumes, 1);
  EXPECT_FALSE(g->isRemoved());
  const double t = hl::timeMs();
  hl::runUntil([&] { return g->isRemoved(); }, 10);
  EXPECT_NEAR(hl::timeMs() - t, 100, 34);
  EXPECT_EQ(play->resumes, 1);
  EXPECT_EQ(play->wrapper->numChildren(), 0u);  // the wrapper stays behind, empty
}

TEST_F(FailPauseTest, PauseResumeAndReplayAfterTheSlide) {
  struct Case {
    const char* button;
    int resumes, replays;
    bool audioStoppedBeforeCallback;
  };
  for (const Case& c : {Case{"btnResume", 1, 0, false}, Case{"btnReplay", 0, 1, true}}) {
    SCOPED_TRACE(c.button);
    play->resumes = play->replays = 0;
    const double t0 = hl::timeMs();
    auto g = play->openPause();
    pf::audio::play(pf::audio::loadSound("Sound/global/themeMusic.mp3"), {0, -1, nullptr});
    bool popupGoneAtCallback = false, audioStopped = false;
    auto old = play->wrapper;
    releaseAt(g, c.button, t0, 1000);
    // The release has run: the slide is under way, nothing called yet.
    hl::runUntil([&] { return pf::transition::countFor(g.get()) > 0; }, 5);
    EXPECT_EQ(play->resumes + play->replays, 0);
    hl::runUntil(
        [&] {
          if (play->resumes + play->replays > 0) {
            popupGoneAtCallback = g->isRemoved();
            audioStopped = !pf::audio::isChannelActive(1);
            return true;
          }
          return false;
        },
        10);
    EXPECT_EQ(play->resumes, c.resumes);
    EXPECT_EQ(play->replays, c.replays);
    EXPECT_TRUE(popupGoneAtCallback);
    EXPECT_EQ(audioStopped, c.audioStoppedBeforeCallback);
    pf::audio::stop(0);
    hl::step(16);
  }
}

TEST_F(FailPauseTest, PauseHomeStopsAudioAndGoesHome) {
  const double t0 = hl::timeMs();
  auto g = play->openPause();
  pf::audio::play(pf::audio::loadSound("Sound/global/themeMusic.mp3"), {0, -1, nullptr});
  releaseAt(g, "btnHome", t0, 900);
  hl::runUntil([&] { return g->isRemoved(); }, 10);
  EXPECT_TRUE(g->isRemoved());
  EXPECT_FALSE(pf::audio::isChannelActive(1));
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(play->resumes + play->replays, 0);
}

TEST_F(FailPauseTest, BackdropKeepsTouchesFromTheStage) {
  int stageTouches = 0;
  play->piece->onTouch = [&](const pf::TouchEvent&) {
    ++stageTouches;
    return true;
  };
  auto g = play->openPause();
  hl::step(15);
  auto c = hl::centreOf(play->piece);
  hl::tapAt(c.x, c.y);
  EXPECT_EQ(stageTouches, 0);
  auto f = play->openFail(0, 3);
  hl::tapAt(c.x, c.y);
  EXPECT_EQ(stageTouches, 0);
}
