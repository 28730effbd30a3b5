// Stage 1 with the real win and pause popups: the result reaches the popup and the record, and the
// popups' Replay, Resume and Home lead back into the scene or out of it.
#include "game/Stage1/Stage1Home.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "platform/audio.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"
#include "platform/timer.hpp"
#include "stages/real_popups.hpp"
#include "support/screenshots.hpp"

using game::Stage1::Stage1Home;
namespace hl = pf::headless;

namespace {

class Stage1Popups : public playtest::RealPopupsTest {
 protected:
  Stage1Popups() : RealPopupsTest("stage1-device") {}
  void SetUp() override {
    RealPopupsTest::SetUp();
    s = open<Stage1Home>("Stage1.Stage1Home");
  }
  void TearDown() override {
    s.reset();
    RealPopupsTest::TearDown();
  }
  std::shared_ptr<pf::DisplayObject> inPopup(const std::string& popup, const std::string& name) {
    auto g = hl::findByName(popup);
    if (!g) return nullptr;
    for (auto& o : hl::findAllByName(name)) {
      for (auto* p = o->parent(); p; p = p->parent())
        if (p == g.get()) return o;
    }
    return nullptr;
  }
  // Hits every alarm clock on the frame after it shows until the points reach target.
  void playTo(int target) {
    std::shared_ptr<pf::Sprite> seen;
    while (!hl::findByName("popupWin") && hl::frame() < 800) {
      if (s->watch && s->watch != seen && s->points < target) {
        seen = s->watch;
        botsupport::pressOn(hl::findByName(s->watchId + "Hammer"), 1);
      }
      hl::step(1);
    }
  }
  std::shared_ptr<Stage1Home> s;
};

}  // namespace

TEST_F(Stage1Popups, AWonGameIsRecordedAndReplayFromTheWinPopupStartsAgain) {
  playTo(30);
  ASSERT_TRUE(hl::findByName("popupWin")) << hl::dumpTree();
  EXPECT_EQ(s->points, 30);
  EXPECT_EQ(game::G.results.LstState[0].Point, 30);
  EXPECT_EQ(game::G.results.LstState[0].Star, 2);
  EXPECT_TRUE(game::common::load("dataSave"));
  hl::step(6);
  EXPECT_FLOAT_EQ(hl::findByName("popupWin")->y, 0);
  hl::step(3 * 21 + 3);  // the buttons answer after (2 + 1) × 700 ms
  auto replay = inPopup("popupWin", "btnReplay");
  ASSERT_TRUE(replay);
  hl::tapObject(replay);
  hl::step(30);
  EXPECT_FALSE(hl::findByName("popupWin"));
  EXPECT_FALSE(s->hasEnded());
  EXPECT_EQ(s->points, 0);
  ASSERT_TRUE(hl::runUntil([&] { return s->watch != nullptr; }, 60));
}

TEST_F(Stage1Popups, ThePausePopupDropsInPausesResumesAndLeavesHome) {
  hl::step(60);
  int count = s->count;
  hl::tapObject(hl::findByName("pauseButton"));
  auto drop = hl::findByName("pauseDrop");
  ASSERT_TRUE(drop);
  ASSERT_TRUE(inPopup("pauseDrop", "popupPause"));
  hl::step(12);
  EXPECT_FLOAT_EQ(drop->y, 0);
  EXPECT_EQ(s->count, count - 31);  // the tick of the press frame, then nothing
  hl::step(20);                      // the buttons answer after 0.6 s
  hl::tapObject(inPopup("popupPause", "btnResume"));
  hl::step(20);  // the release spring (400 ms), then the slide (100 ms)
  EXPECT_FALSE(hl::findByName("popupPause"));
  EXPECT_FALSE(s->isPaused());
  EXPECT_LT(s->count, count - 31);
  // Again, and home: nothing of the stage runs afterwards.
  hl::step(20);
  hl::tapObject(hl::findByName("pauseButton"));
  hl::step(25);
  pf::Owner o = s->owner();
  pf::audio::clearRecorded();
  hl::tapObject(inPopup("popupPause", "btnHome"));
  hl::step(300);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(pf::timer::count(o), 0);
  EXPECT_FALSE(hl::findByName("popupWin"));
  for (const auto& c : pf::audio::recorded()) EXPECT_NE(c.op, "play") << c.file;
}

TEST_F(Stage1Popups, ScreenshotsOfThePlaySceneMidGameAndOfTheWinPopup) {
  ASSERT_TRUE(hl::runUntil([&] { return s->count < 15000; }, 400));
  botsupport::pressOn(hl::findByName(s->watchId + "Hammer"), 1);
  hl::step(8);
  auto mid = testsupport::shootPicture(shots, "stage1_midgame");
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid.width(), 360);
  EXPECT_EQ(mid.height(), 640);
  playTo(28);
  hl::step(3 * 21 + 10);
  auto win = testsupport::shootPicture(shots, "stage1_win_popup");
  ASSERT_TRUE(win);
  // The popup stands over the middle of the screen.
  EXPECT_GT(differing(mid, win, 200, 440), 360 * 240 / 4);
}
