#pragma once
// Support for play-scene tests: popup doubles that record what the scene hands over, a stand-in home
// scene, and a small test stage of each loop shape.
#include <memory>
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "game/playScene.hpp"
#include "support/headless_fixture.hpp"

namespace playtest {

// Plays of a sound file recorded from frame `from` to frame `to`.
inline int plays(const std::string& file, int64_t from = 0, int64_t to = 1 << 30) {
  int n = 0;
  for (const auto& c : pf::audio::recorded())
    if (c.op == "play" && c.file == file && c.frame >= from && c.frame <= to) ++n;
  return n;
}

// Records the popups a play scene opens. Each popup is a group with a full-screen backdrop that swallows
// touches, like the real ones.
struct PopupDoubles {
  struct Win {
    int64_t frame = 0;
    int stage = 0, value = 0, stars = 0;
    std::vector<int> labels;
    std::function<void()> onReplay;
    std::shared_ptr<pf::Group> group;
  };
  struct Fail {
    int64_t frame = 0;
    int value = 0, stage = 0;
    std::function<void()> onReplay;
    std::shared_ptr<pf::Group> group;
  };
  struct Pause {
    std::function<void()> onResume, onReplay;
    std::shared_ptr<pf::Group> group;
  };
  std::vector<Win> wins;
  std::vector<Fail> fails;
  std::vector<Pause> pauses;

  static std::shared_ptr<pf::Group> backdropGroup(const std::string& name) {
    auto g = std::make_shared<pf::Group>();
    g->name = name;
    float w = pf::display::contentWidth(), h = pf::display::contentHeight();
    auto r = pf::display::newRect(g.get(), w / 2, h / 2, w, h);
    r->setFillColor(0, 0, 0, 50.0f / 255);
    r->onTouch = [](const pf::TouchEvent&) { return true; };
    r->onTap = [](const pf::TapEvent&) { return true; };
    return g;
  }

  void install() {
    auto& p = game::playScene::popups();
    p.win = [this](int stage, int value, int stars, std::vector<int> labels, std::function<void()> onReplay) {
      auto g = backdropGroup("popupWin");
      wins.push_back({pf::headless::frame(), stage, value, stars, std::move(labels), std::move(onReplay), g});
      return g;
    };
    p.fail = [this](int value, int stage, std::function<void()> onReplay) {
      auto g = backdropGroup("popupFail");
      fails.push_back({pf::headless::frame(), value, stage, std::move(onReplay), g});
      return g;
    };
    p.pause = [this](std::function<void()> onResume, std::function<void()> onReplay) {
      auto g = backdropGroup("popupPause");
      pauses.push_back({std::move(onResume), std::move(onReplay), g});
      return g;
    };
  }

  // The pause popup's buttons, as the real popup runs them once its slide is over.
  void resume() {
    auto p = pauses.back();
    p.group->removeSelf();
    p.onResume();
  }
  void replayFromPause() {
    auto p = pauses.back();
    p.group->removeSelf();
    game::playScene::stopAllSound();
    p.onReplay();
  }
  void homeFromPause() {
    auto p = pauses.back();
    p.group->removeSelf();
    game::playScene::stopAllSound();
    pf::scene::gotoScene("Home.Home", "fade", 200);
  }
  void replayFromWin() {
    auto w = wins.back();
    w.group->removeSelf();
    w.onReplay();
  }
};

// Stands in for the home hub: purges the scene it came from when entered.
class HomeStandIn : public pf::Scene {
 public:
  void enter(pf::SceneEvent& e) override {
    if (!e.previous.empty()) pf::scene::purgeScene(e.previous);
  }
};

// Game-tick test stage: lead-in on its own timer; then a piece falls from y 0 to 300 over 900 ms and a
// 100 ms game tick counts 1000 down. A tap on the button wins after a 300 ms delay; the count's end fails.
class GameTickStage : public game::GameTickScene {
 public:
  GameTickStage() : GameTickScene(2) {}
  int playStartedFrame = -1;
  int playStarts = 0;
  int ticks = 0;
  int tickCount = 0;
  int landed = 0;
  int64_t landedFrame = -1;
  std::shared_ptr<pf::Image> piece, button, goImage;
  pf::TimerHandle gameTick, delay;
  int64_t pausedFrame = -1;
  int pauses = 0;
  using game::PlayScene::attachControls;
  using game::PlayScene::liveTimers;

  void init() override {
    game::playScene::stopAllSound();
    startTheme(pf::audio::loadSound("Sound/global/themeMusic.mp3"));
    goImage->isVisible = true;
    game::playScene::playEffect(pf::audio::loadSound("Sound/global/action.mp3"));
    piece->y = 0;
    tickCount = 1000;
    startLeadIn([this] { play(); });
  }
  void play() {
    playStartedFrame = static_cast<int>(pf::headless::frame());
    ++playStarts;
    goImage->isVisible = false;
    attachControls();
    pf::TweenParams p;
    p.time = 900;
    p.y = 300;
    p.onComplete = [this](const std::shared_ptr<pf::DisplayObject>&) {
      ++landed;
      landedFrame = pf::headless::frame();
    };
    move(piece, p);
    gameTick = every(100, [this](const pf::TimerEvent&) {
      ++ticks;
      tickCount -= 100;
      if (tickCount < 0) {
        cancelTimer(gameTick);
        detachControls();
        delay = after(300, [this] { finishFail(tickCount); });
      }
    });
  }
  void tapButton(const pf::TouchEvent& e) {
    if (e.phase != pf::TouchPhase::Ended) return;
    cancelTimer(gameTick);
    detachControls();
    delay = after(300, [this] { finishWin(77, 3); });
  }

 protected:
  void buildView(pf::Group& v) override {
    goImage = pf::display::newImage(&v, "Images/FONT/Go.png", 130, 50);
    goImage->name = "goImage";
    goImage->x = 170;
    goImage->y = 180;
    goImage->isVisible = false;
    piece = pf::display::newImage(&v, "Images/Stage2/paper.png", 50, 50);
    piece->name = "piece";
    piece->x = 160;
    button = pf::display::newImage(&v, "Images/Stage2/left.png", 90, 90);
    button->name = "button";
    button->x = 160;
    button->y = 450;
    addControl(button, 90, 90, [this](const pf::TouchEvent& e) { tapButton(e); });
    makePauseButton(v, game::frameGui().pauseButton);
    makeReplayButton(v, game::frameGui().replayButton);
  }
  void clearGame() override { goImage->isVisible = false; }
  void pauseFunction() override {
    pausedFrame = pf::headless::frame();
    ++pauses;
    game::PlayScene::pauseFunction();
  }
};

// Ready-tick test stage: three rounds, each solved by one tap on the button; the round clock is 5100.
class ReadyTickStage : public game::ReadyTickScene {
 public:
  ReadyTickStage() : ReadyTickScene(4) {}
  int rounds = 0;
  int total = 0;
  int mean = 0;
  int deals = 0;
  std::vector<int> roundTimes;
  std::shared_ptr<pf::Image> button;

  void tap(const pf::TouchEvent& e) {
    if (e.phase != pf::TouchPhase::Ended) return;
    int t = solveRound();
    roundTimes.push_back(t);
    ++rounds;
    total += t;
    mean = game::playScene::roundHalfUp(static_cast<double>(total) / rounds);
    ratings.show(game::Ratings::rate(t, 2000, 3500));
    if (rounds < 3) {
      nextRound("Images/gui/txtRound/" + std::to_string(rounds + 1) + ".png", 152, 275, 17, 17);
    } else {
      timefinish = after(300, [this] { finishedGame(); });
    }
  }

 protected:
  void buildView(pf::Group& v) override {
    themeMusic = pf::audio::loadSound("Sound/global/themeMusic.mp3");
    actionSound = pf::audio::loadSound("Sound/global/action.mp3");
    clock = {};
    clock.box = pf::display::newImage(&v, "Images/gui/bgroundTime.png", 80, 25);
    clock.box->isVisible = false;
    clock.text = pf::display::newText(&v, "", 280, 25, "Forte", 25);
    clock.text->name = "txtTime";
    clock.text->isVisible = false;
    clock.warnBelow = -1;
    button = pf::display::newImage(&v, "Images/Stage4/btna1.png", 90, 90);
    button->name = "button";
    button->x = 160;
    button->y = 450;
    addControl(button, 90, 90, [this](const pf::TouchEvent& e) { tap(e); }, Vibrate::OnEveryEvent);
    ratings.perfect = pf::display::newImage(&v, "Images/gui/perfect.png", 100, 100);
    ratings.good = pf::display::newImage(&v, "Images/gui/good.png", 100, 100);
    ratings.ok = pf::display::newImage(&v, "Images/gui/ok.png", 100, 100);
    ratings.hideAll();
    goImage = pf::display::newImage(&v, "Images/FONT/Go.png", 130, 48.5f);
    goImage->name = "go";
    goImage->isVisible = false;
    board = pf::display::newImage(&v, "Images/gui/cutboard.png", 320, 320);
    board->isVisible = false;
    makePauseButton(v, game::frameGui().btnPause);
    makeReplayButton(v, game::frameGui().btnReplayPlain);
  }
  void resetGame() override {
    rounds = total = mean = 0;
    roundTimes.clear();
  }
  void dealRound() override { ++deals; }
  int roundLimit() const override { return 5100; }
  void gameOver() override { finishFail(mean); }
  void finishedGame() override {
    finishWin(mean);
  }
};

// A fresh runtime with the popup doubles, the home stand-in and the test stages registered.
class PlayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
    popups.install();
    pf::scene::registerScene("Home.Home", [] { return std::make_shared<HomeStandIn>(); });
    pf::scene::registerScene("Test.GameTick", [] { return std::make_shared<GameTickStage>(); });
    pf::scene::registerScene("Test.ReadyTick", [] { return std::make_shared<ReadyTickStage>(); });
  }
  template <class T>
  std::shared_ptr<T> open(const std::string& name) {
    pf::scene::gotoScene(name);
    return std::dynamic_pointer_cast<T>(pf::scene::get(name));
  }
  void press(const std::string& objName) {
    auto o = pf::headless::findByName(objName);
    ASSERT_TRUE(o) << objName << "\n" << pf::headless::dumpTree();
    pf::headless::tapObject(o);
  }
  PopupDoubles popups;
};

// PlayTest over the game's own scenes, with the home stand-in in place of the hub.
class StageTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game::registerScenes();
    pf::scene::registerScene("Home.Home", [] { return std::make_shared<HomeStandIn>(); });
  }
  void TearDown() override {
    pf::random::unscript();
    PlayTest::TearDown();
  }
  // Opens the scene, its random draws first taken from `draws` when given; f0 is the frame it opened on.
  template <class T>
  std::shared_ptr<T> openStage(const std::string& name, std::vector<double> draws = {}) {
    if (!draws.empty()) pf::random::script(std::move(draws));
    f0 = pf::headless::frame();
    return open<T>(name);
  }
  // A replay with the result popups taken away first, as their Replay does; the records start afresh
  // and the draws are no longer scripted.
  void replay(const std::shared_ptr<game::PlayScene>& s) {
    for (auto& w : popups.wins) w.group->removeSelf();
    for (auto& f : popups.fails) f.group->removeSelf();
    popups.wins.clear();
    popups.fails.clear();
    pf::random::unscript();
    s->onReplayButtonTap();
  }
  // A game played by a round bot that waits `wait` frames after each deal and misses round `missRound`
  // (0: none): it ends in one result, a win with `stars` or a fail in that round; then a replay.
  struct RoundBotCase {
    const char* what;
    int wait, missRound;
    bool win;
    int stars;
  };
  template <class Bot, class Home>
  void playRoundBot(const RoundBotCase& c, const std::shared_ptr<Home>& s) {
    Bot bot;
    bot.wait = [&](int) { return c.wait; };
    bot.missRound = c.missRound;
    bot.play([&] { return !popups.wins.empty() || !popups.fails.empty(); });
    pf::headless::step(10);
    ASSERT_EQ(popups.wins.size() + popups.fails.size(), 1u) << c.what;
    if (c.win) {
      ASSERT_EQ(popups.wins.size(), 1u) << c.what;
      EXPECT_EQ(popups.wins[0].stars, c.stars) << c.what << ", mean " << popups.wins[0].value;
    } else {
      ASSERT_EQ(popups.fails.size(), 1u) << c.what;
      EXPECT_EQ(s->roundsDone, c.missRound - 1) << c.what;
    }
    replay(s);
  }
  int64_t f0 = 0;
};

}  // namespace playtest
