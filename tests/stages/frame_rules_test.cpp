// The frame's rules that stages open: control options, owners that run through a pause, restarted
// moves, replay clicks, popup places, the ready tick's round start and deal text, effect options.
#include "platform/audio.hpp"
#include "platform/system.hpp"
#include "stages/play_support.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

const std::string kClick = "Sound/global/blop.mp3";

// A game-tick stage whose options the test sets before opening it; play starts at once.
class RulesStage : public game::GameTickScene {
 public:
  explicit RulesStage(int stage) : GameTickScene(stage) {}
  std::shared_ptr<pf::Image> a, b, piece;
  std::vector<std::string> seen;  // "a:began", ...
  // refuseA is read at each touch through the captured this, so it may change while the scene is
  // open; follow is copied into the control options when the view is built, so it counts only if
  // set before that.
  bool refuseA = false;
  bool follow = false;
  bool clicks = true;
  // Stays -1 until clearGame runs, so a clear that never came can't pass for one that heard no
  // click.
  int clicksAtClear = -1;
  int runsOnFired = 0, moveStarts = 0;
  using game::PlayScene::clickAfterClear;
  using game::PlayScene::finishWin;
  using game::PlayScene::move;
  using game::PlayScene::runsOnOwner;

  void init() override { attachControls(); }
  bool replayClicks() const override { return clicks; }

 protected:
  void buildView(pf::Group& v) override {
    auto control = [&](const char* name, float x) {
      auto img = pf::display::newImage(&v, "Images/Stage4/btna1.png", 90, 90);
      img->name = name;
      img->x = x;
      img->y = 450;
      ControlOptions o;
      o.followFinger = follow;
      if (std::string(name) == "a") o.refuses = [this](const pf::TouchEvent&) { return refuseA; };
      addControl(img, 90, 90, [this, n = std::string(name)](const pf::TouchEvent& e) {
        seen.push_back(n + ":" + pf::phaseName(e.phase));
      }, o);
      return img;
    };
    a = control("a", 100);
    b = control("b", 220);
    piece = pf::display::newImage(&v, "Images/gui/ok.png", 20, 20);
    makePauseButton(v, game::frameGui().pauseButton);
    makeReplayButton(v, game::frameGui().replayButton);
  }
  // Takes the click count at the moment of clearing, which tells whether the click came before or
  // after it.
  void clearGame() override { clicksAtClear = plays(kClick); }
};

class FrameRules : public PlayTest {
 protected:
  // The factory runs set on the new stage before handing it over, so the options are in place when
  // buildView reads them. stage and set are captured by value because the factory outlives this
  // call.
  std::shared_ptr<RulesStage> openRules(int stage, const std::function<void(RulesStage&)>& set = nullptr) {
    pf::scene::registerScene("Test.Rules", [stage, set] {
      auto s = std::make_shared<RulesStage>(stage);
      if (set) set(*s);
      return s;
    });
    return open<RulesStage>("Test.Rules");
  }
};

}  // namespace

TEST_F(FrameRules, ARefusingControlTakesTheTouchBeforeAnyVibrationOrShrink) {
  auto s = openRules(1, [](RulesStage& r) { r.refuseA = true; });
  hl::pressObject(s->a, 1);
  EXPECT_EQ(pf::system::record().vibrations, 0);
  EXPECT_EQ(s->a->width, 90);
  hl::touch(1, pf::TouchPhase::Ended, s->a->x, s->a->y);
  hl::step(1);
  EXPECT_TRUE(s->seen.empty());
  // b has no refusal and serves as the comparison: one vibration, and a shrink from 90 to 77.4.
  hl::pressObject(s->b, 2);
  EXPECT_EQ(pf::system::record().vibrations, 1);
  EXPECT_FLOAT_EQ(s->b->width, 90 * 0.86f);
}

TEST_F(FrameRules, AFollowedTouchEndsOnTheControlUnderTheFingerAndTheFirstOneTakesItsSizeBack) {
  for (bool follow : {false, true}) {
    auto s = openRules(1, [follow](RulesStage& r) { r.follow = follow; });
    hl::pressObject(s->a, 1);
    // The finger goes down on a and lifts over b; without followFinger the touch stays with a to
    // the end, with it b gets the ended phase but no began.
    hl::touch(1, pf::TouchPhase::Ended, s->b->x, s->b->y);
    hl::step(1);
    auto expected = follow ? std::vector<std::string>{"a:began", "b:ended"}
                           : std::vector<std::string>{"a:began", "a:ended"};
    EXPECT_EQ(s->seen, expected) << follow;
    EXPECT_EQ(s->a->width, 90);
    hl::pressObject(s->a, 2);  // ends on no control at all
    hl::touch(2, pf::TouchPhase::Ended, 300, 300);
    hl::step(1);
    EXPECT_EQ(s->a->width, 90) << follow;
    // Leaves and drops the scene so that the next pass builds a new stage under the same name with
    // the other follow value.
    pf::scene::gotoScene("Home.Home");
    pf::scene::purgeScene("Test.Rules");
    pf::scene::removeScene("Test.Rules");
  }
}

TEST_F(FrameRules, TheStagesRunsOnOwnerGoesThroughThePauseAndReplayCancelsIt) {
  auto s = openRules(8);
  // The last 0 makes the timer repeat without end, so after the replay only a cancel can stop the
  // count.
  pf::timer::performWithDelay(s->runsOnOwner(), 10, [&](const pf::TimerEvent&) { ++s->runsOnFired; }, 0);
  pf::TweenParams p;
  p.time = 1000;
  p.x = 300;
  p.onStart = [&](const std::shared_ptr<pf::DisplayObject>&) { ++s->moveStarts; };
  s->move(s->piece, p, game::MoveStart::Again);
  hl::step(16);  // past the image buttons' 500 ms
  press("pauseButton");
  hl::step(10);
  EXPECT_GE(s->runsOnFired, 10);
  popups.resume();
  hl::step(1);
  EXPECT_EQ(s->moveStarts, 2);  // the restarted move starts again
  s->onReplayButtonTap();
  const int fired = s->runsOnFired;
  hl::step(5);
  EXPECT_EQ(s->runsOnFired, fired);
}

TEST_F(FrameRules, AReplayMayClickAfterItsClearingOrNotAtAll) {
  auto s = openRules(9, [](RulesStage& r) { r.clickAfterClear = true; });
  s->onReplayButtonTap();
  // 0 at the clearing and 1 when the tap returns puts the click after clearGame.
  EXPECT_EQ(s->clicksAtClear, 0);
  EXPECT_EQ(plays(kClick), 1);
  // replayClicks is asked at each replay, so the change works on the open stage and the count
  // stays at 1.
  s->clicks = false;
  s->onReplayButtonTap();
  EXPECT_EQ(plays(kClick), 1);
}

TEST_F(FrameRules, PopupsGoWhereTheStagesFactsPlaceThem) {
  struct Case {
    int stage;
    bool pauseInView, resultInView;
    int starsFor7;  // 7 points against the stage's bounds
  } cases[] = {{1, true, true, 0}, {6, false, false, 2}, {17, true, false, 2}};
  for (auto c : cases) {
    popups.pauses.clear();
    popups.wins.clear();
    auto s = openRules(c.stage);
    hl::step(16);  // past the image buttons' 500 ms
    press("pauseButton");
    auto drop = hl::findByName("pauseDrop");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->parent() == s->view.get(), c.pauseInView) << c.stage;
    popups.resume();
    s->finishWin(7);
    ASSERT_EQ(popups.wins.size(), 1u);
    EXPECT_EQ(popups.wins[0].stars, c.starsFor7) << c.stage;
    EXPECT_EQ(popups.wins[0].group->parent() == s->view.get(), c.resultInView) << c.stage;
    pf::scene::gotoScene("Home.Home");
    EXPECT_TRUE(popups.wins[0].group->isRemoved() || c.resultInView);
    pf::scene::purgeScene("Test.Rules");
    pf::scene::removeScene("Test.Rules");
  }
}

namespace {
class RoundsStage : public ReadyTickStage {
 public:
  RoundsStage() {
    // The count drops by 100 a tick and the deal comes once it is below zero, so 800 takes 9 ticks
    // where the first lead-in's 1000 takes 11.
    roundReadyStart = 800;
    dealClockText = "20:00";
  }
};
}  // namespace

TEST_F(FrameRules, TheReadyTickStartsRoundsFromTheirOwnCountAndShowsTheStagesDealText) {
  pf::scene::registerScene("Test.Rounds", [] { return std::make_shared<RoundsStage>(); });
  int64_t f0 = hl::frame();
  auto s = open<RoundsStage>("Test.Rounds");
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 1; }, 60));
  EXPECT_EQ(hl::frame() - f0, 33);  // lead-in: 1000 down by 100
  EXPECT_EQ(hl::findByName("txtTime")->isVisible, true);
  EXPECT_EQ(std::static_pointer_cast<pf::Text>(hl::findByName("txtTime"))->text(), "20:00");
  hl::step(3);
  hl::tapObject(s->button);
  int64_t f1 = hl::frame();
  ASSERT_TRUE(hl::runUntil([&] { return s->deals == 2; }, 60));
  EXPECT_EQ(hl::frame() - f1, 27);  // between rounds: 800 down by 100, the 9th tick
}

TEST_F(FrameRules, AnEffectPlaysWithItsLoopCountAndVolume) {
  auto s = openRules(10);
  int ch = game::playScene::playEffect(pf::audio::loadSound("Sound/global/action.mp3"), {.loops = 2, .volume = 0.5f});
  ASSERT_GT(ch, 0);
  EXPECT_EQ(pf::audio::channelInfo(ch).loops, 2);
  EXPECT_FLOAT_EQ(pf::audio::channelInfo(ch).volume, 0.5f);
  // Read at the time of playing, so switching it off here affects the next call, which returns 0
  // in place of a channel.
  game::G.configs.sound = false;
  EXPECT_EQ(game::playScene::playEffect(pf::audio::loadSound("Sound/global/action.mp3"), {.loops = 2}), 0);
}
