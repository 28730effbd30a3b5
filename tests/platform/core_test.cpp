#include <cmath>
#include <string>
#include <vector>

#include "platform/diagnostics.hpp"
#include "platform/display.hpp"
#include "platform/events.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "support/headless_fixture.hpp"

using namespace pf;

namespace {
// Runs one timer for the given number of frames and returns the frame numbers on which it fired.
// With iterations 0 the timer is still live on return and its callback refers to the local vector,
// so a caller makes a new runtime before it steps again.
std::vector<int64_t> framesFired(double delay, int iterations, int frames) {
  std::vector<int64_t> fired;
  timer::performWithDelay(Owner{}, delay, [&](const TimerEvent&) { fired.push_back(headless::frame()); }, iterations);
  headless::step(frames);
  return fired;
}
}  // namespace

using TimerTest = HeadlessTest;

TEST_F(TimerTest, RepeatingTimersFireOnTheFramesAtOrPastTheirDueTime) {
  EXPECT_EQ(framesFired(100, 0, 12), (std::vector<int64_t>{3, 6, 9, 12}));
  // A new runtime starts the frame count again, so the next expected list also counts from the
  // beginning.
  rt = Runtime::create({});
  EXPECT_EQ(framesFired(400, 0, 36), (std::vector<int64_t>{12, 24, 36}));
  rt = Runtime::create({});
  EXPECT_EQ(framesFired(10, 5, 8), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  rt = Runtime::create({});
  // 50 ms: due at 50 (frame 2 is 66.7), then 66.7 + 50 = 116.7 (frame 4 is 133.3).
  EXPECT_EQ(framesFired(50, 3, 10), (std::vector<int64_t>{2, 4, 6}));
}

// The pause comes at frame 6 with 200 ms left, and the 30 frames that pass meanwhile must not
// count. Resuming at frame 36 leaves 200 ms, or 6 frames, so the timer fires on frame 42. It was a
// single shot, so its handle is then no longer live.
TEST_F(TimerTest, PauseKeepsTheRemainingTimeAndResumeWaitsForIt) {
  std::vector<int64_t> fired;
  auto h = timer::performWithDelay(Owner{}, 400, [&](const TimerEvent&) { fired.push_back(headless::frame()); });
  headless::step(6);  // 200 ms of 400
  timer::pause(h);
  EXPECT_NEAR(timer::remaining(h), 200, 0.5);
  headless::step(30);
  EXPECT_TRUE(fired.empty());
  timer::resume(h);
  headless::step(10);
  EXPECT_EQ(fired, (std::vector<int64_t>{42}));
  EXPECT_FALSE(timer::isLive(h));
}

TEST_F(TimerTest, CallbacksCanCancelAndPauseFromInsideIncludingThemselves) {
  int selfCancelled = 0, other = 0;
  // The handles are declared first because the callbacks read them by reference. They are assigned
  // when performWithDelay returns, which is before the first step runs a callback.
  TimerHandle a, b;
  a = timer::performWithDelay(Owner{}, 10, [&](const TimerEvent&) {
    ++selfCancelled;
    timer::cancel(a);
    timer::pause(b);  // b is due in the same frame, but fires after a (creation order) and is now paused
  }, 0);
  b = timer::performWithDelay(Owner{}, 10, [&](const TimerEvent&) { ++other; }, 0);
  headless::step(5);
  EXPECT_EQ(selfCancelled, 1);
  EXPECT_EQ(other, 0);
  // The pause did not end b, so it goes on from here and fires once in each of the next 3 frames.
  timer::resume(b);
  headless::step(3);
  EXPECT_EQ(other, 3);
  // Calls on gone handles do nothing.
  timer::cancel(a);
  timer::resume(a);
  // A handle no timer here was given must be ignored as quietly as a finished one.
  timer::pause(TimerHandle{9999});
}

// Both timers repeat every 3 frames. In 9 frames the popup fires 3 times while the paused stage
// stays at 0, then 3 frames after resuming the stage fires once. Cancelling the stage must leave
// the popup's timer counted.
TEST_F(TimerTest, OwnersPauseResumeAndCancelOnlyTheirOwn) {
  Owner stage = owner("stage"), popup = owner("popup");
  int s = 0, p = 0;
  timer::performWithDelay(stage, 100, [&](const TimerEvent&) { ++s; }, 0);
  timer::performWithDelay(popup, 100, [&](const TimerEvent&) { ++p; }, 0);
  timer::pauseAll(stage);
  headless::step(9);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(p, 3);
  timer::resumeAll(stage);
  headless::step(3);
  EXPECT_EQ(s, 1);
  timer::cancelAll(stage);
  EXPECT_EQ(timer::count(stage), 0);
  EXPECT_EQ(timer::count(popup), 1);
}

using TransitionTest = HeadlessTest;

// The delay uses up frames 1 to 3 and the tween frames 4 to 6. onStart runs before the first
// movement, so it still sees x at 0. int() cuts off fractions, so "x=30" appears only if the end
// value is already set, and not just below 30, when onComplete runs.
TEST_F(TransitionTest, StartValuesAndCompleteLandOnTheirFrames) {
  auto img = display::newImage(nullptr, "a.png", 10, 10);
  std::vector<std::string> log;
  TweenParams p;
  p.time = 100;
  p.delay = 100;
  p.x = 30;
  p.onStart = [&](auto&) { log.push_back("start@" + std::to_string(headless::frame()) + " x=" + std::to_string(int(img->x))); };
  p.onComplete = [&](auto&) { log.push_back("done@" + std::to_string(headless::frame()) + " x=" + std::to_string(int(img->x))); };
  transition::to(Owner{}, img, p);
  headless::step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"start@3 x=0"}));
  headless::step(1);
  EXPECT_NEAR(img->x, 10, 0.01);  // a third of the way
  headless::step(2);
  EXPECT_EQ(log.back(), "done@6 x=30");
  EXPECT_EQ(transition::countAll(), 0);

  // A time of 0 completes on its first frame.
  bool done = false;
  TweenParams z;
  z.time = 0;
  z.alpha = 0.5f;
  z.onComplete = [&](auto&) { done = true; };
  transition::to(Owner{}, img, z);
  headless::step(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(img->alpha, 0.5f);
}

// 400 ms is 12 frames, and the loop runs one more to be past the end. The scale has to rise above
// its target on the way, yet finish on exactly 1, which needs the easing curve to give exactly 0
// and 1 at its ends.
TEST_F(TransitionTest, ElasticEaseOutOvershootsAndLandsExactly) {
  auto img = display::newImage(nullptr, "a.png", 10, 10);
  img->xScale = 0.85f;
  TweenParams p;
  p.time = 400;
  p.xScale = 1;
  p.ease = easing::outElastic;
  transition::to(Owner{}, img, p);
  float peak = 0;
  for (int i = 0; i < 13; ++i) {
    headless::step(1);
    peak = std::max(peak, img->xScale);
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_FLOAT_EQ(img->xScale, 1.0f);
  EXPECT_DOUBLE_EQ(easing::outElastic(0), 0);
  EXPECT_DOUBLE_EQ(easing::outElastic(1), 1);
}

TEST_F(TransitionTest, PauseResumeKeepsProgressAndRemovalCancelsWithoutComplete) {
  auto img = display::newImage(nullptr, "a.png", 10, 10);
  bool completed = false;
  TweenParams p;
  p.time = 300;
  p.x = 90;
  p.onComplete = [&](auto&) { completed = true; };
  auto h = transition::to(Owner{}, img, p);
  headless::step(4);  // starts at 0 on frame 0's time, 4 frames later 133 ms
  EXPECT_NEAR(img->x, 40, 0.01);
  transition::pause(h);
  // 300 ms less the 133.3 ms already run. After resuming, 3 frames bring the total to 233.3 ms,
  // and 233.3 / 300 × 90 = 70; had the 20 paused frames counted, x would be at 90.
  EXPECT_NEAR(transition::remaining(h), 166.67, 0.5);
  headless::step(20);
  EXPECT_NEAR(img->x, 40, 0.01);
  transition::resume(h);
  headless::step(3);
  EXPECT_NEAR(img->x, 70, 0.01);
  // Only 2 more frames were needed to finish, so the 10 steps that follow would run onComplete if
  // removal had not cancelled the tween.
  img->removeSelf();
  headless::step(10);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(transition::isLive(h));
  img->x = 5;  // a call on a removed object is harmless
  img->toFront();
  img->removeSelf();
}

// Gives the touch tests a shared list, got, and a helper whose rectangles write "name:phase" into
// it, so that one comparison checks who was asked, in what order and for which phase.
class TouchTest : public HeadlessTest {
 protected:
  std::vector<std::string> got;
  std::shared_ptr<Rect> rect(const char* name, float x, float y, bool answer) {
    auto r = display::newRect(nullptr, x, y, 40, 40);
    r->name = name;
    // The return value decides the dispatch: true keeps the touch from objects further down, false
    // lets it pass on. The handler stores the name as a bare pointer, so pass a string literal or
    // something else that outlives the rectangle.
    r->onTouch = [this, name, answer](const TouchEvent& e) {
      got.push_back(std::string(name) + ":" + pf::phaseName(e.phase));
      return answer;
    };
    return r;
  }
};

// Later objects lie on top, so the last one created is asked first. The "ended" phase is offered
// from the top again rather than sent to whoever took "began": once middle answers true, bottom
// hears nothing more.
TEST_F(TouchTest, OfferedTopDownUntilAnsweredTrue) {
  auto bottom = rect("bottom", 100, 100, true);
  auto middle = rect("middle", 100, 100, false);
  auto top = rect("top", 100, 100, false);
  headless::touch(1, "began", 100, 100);
  headless::step(1);
  EXPECT_EQ(got, (std::vector<std::string>{"top:began", "middle:began", "bottom:began"}));
  got.clear();
  middle->onTouch = [this](const TouchEvent& e) {
    got.push_back(std::string("middle:") + pf::phaseName(e.phase));
    return true;
  };
  headless::touch(1, "ended", 100, 100);
  headless::step(1);
  EXPECT_EQ(got, (std::vector<std::string>{"top:ended", "middle:ended"}));
}

TEST_F(TouchTest, HiddenAndAlphaZeroAreNotHitButTransparentFillIs) {
  auto clear = rect("clear", 100, 100, false);
  clear->fill = {0, 0, 0, 0};
  // This one lies above clear and would answer true, so if it could be hit, clear would receive
  // nothing.
  auto hidden = rect("hidden", 100, 100, true);
  hidden->isVisible = false;
  auto group = display::newGroup();
  // The child's own alpha is untouched; the zero on its parent is enough to keep it from being
  // hit.
  group->alpha = 0;
  auto inFaded = display::newRect(group.get(), 100, 100, 40, 40);
  inFaded->onTouch = [this](const TouchEvent&) {
    got.push_back("faded");
    return true;
  };
  headless::tapAt(100, 100);
  EXPECT_EQ(got, (std::vector<std::string>{"clear:began", "clear:ended"}));
}

// Without focus, the move to (100, 100) would go to "under". The "@200" on the moved event shows
// that xStart keeps the place where the touch began. Once the holder is removed, the rest of the
// same touch goes to the object beneath the finger.
TEST_F(TouchTest, FocusSendsTheRestOfTheTouchToItsHolderUntilRemoved) {
  auto under = rect("under", 100, 100, true);
  auto holder = display::newRect(nullptr, 200, 200, 40, 40);
  holder->onTouch = [&](const TouchEvent& e) {
    got.push_back(std::string("holder:") + pf::phaseName(e.phase) + "@" + std::to_string(int(e.xStart)));
    if (e.phase == pf::TouchPhase::Began) display::setFocus(holder, e.id);
    return true;
  };
  headless::touch(1, "began", 200, 200);
  headless::touch(1, "moved", 100, 100);  // over "under", but the holder keeps it
  headless::step(1);
  holder->removeSelf();  // releases the focus
  headless::touch(1, "ended", 100, 100);
  headless::step(1);
  EXPECT_EQ(got, (std::vector<std::string>{"holder:began@200", "holder:moved@200", "under:ended"}));
}

TEST_F(TouchTest, TapIsSeparateAndRemovalDuringDispatchIsSafe) {
  auto below = rect("below", 100, 100, false);
  auto top = rect("top", 100, 100, false);
  // Runs for "began" and again for "ended", so the second removeSelf meets an object that is
  // already gone and must do nothing. Because below was under the finger when the first dispatch
  // started, it would log a line if removal did not take effect at once.
  top->onTouch = [&](const TouchEvent&) {
    got.push_back("top removes below");
    below->removeSelf();
    return false;
  };
  int taps = 0;
  below->onTap = [&](const TapEvent&) { return ++taps, true; };
  auto tapper = display::newRect(nullptr, 100, 100, 80, 80);
  // Created last, it would otherwise be on top and take the tap first, and the removed object
  // would never be put to the test.
  tapper->toBack();
  tapper->onTap = [&](const TapEvent&) { return ++taps, true; };
  headless::tapAt(100, 100);
  EXPECT_EQ(got, (std::vector<std::string>{"top removes below", "top removes below"}));
  EXPECT_EQ(taps, 1);  // the removed one gets nothing; the one beneath gets the tap
}

// The touch helpers with multitouch switched on. Default options leave it off, which the next test
// relies on.
class MultiTouchTest : public TouchTest {
 protected:
  Runtime::Options options() override {
    Runtime::Options o;
    o.multitouch = true;
    return o;
  }
};

// Finger 2 comes down while finger 1 is held, so both of its events are dropped. After finger 1
// lifts, finger 3 counts as the first and is delivered. The returned pointers are not kept, yet
// the rectangles still answer, so the display holds them itself.
TEST_F(TouchTest, OnlyTheFirstFingerIsDeliveredWithMultitouchOff) {
  rect("a", 50, 50, true);
  rect("b", 200, 200, true);
  headless::touch(1, "began", 50, 50);
  headless::touch(2, "began", 200, 200);
  headless::touch(2, "ended", 200, 200);
  headless::touch(1, "ended", 50, 50);
  headless::touch(3, "began", 200, 200);
  headless::step(1);
  EXPECT_EQ(got, (std::vector<std::string>{"a:began", "a:ended", "b:began"}));
}

TEST_F(MultiTouchTest, EveryFingerIsDeliveredWhenTheSwitchIsOn) {
  rect("a", 50, 50, true);
  rect("b", 200, 200, true);
  headless::touch(1, "began", 50, 50);
  headless::touch(2, "began", 200, 200);
  headless::step(1);
  EXPECT_EQ(got, (std::vector<std::string>{"a:began", "b:began"}));
}

// The points are chosen so that ignoring the rotation would fail. Unrotated, the image would cover
// x 80 to 120 and y 90 to 110, which misses (100, 118) and contains (115, 100), the reverse of
// what is expected.
TEST_F(HeadlessTest, TransformsApplyToHitTestingAndBounds) {
  auto g = display::newGroup();
  g->x = 100;
  g->y = 100;
  g->xScale = g->yScale = 2;
  auto img = display::newImage(g.get(), "a.png", 20, 10);
  img->rotation = 90;  // 10 wide, 20 tall in the group, 20 × 40 on screen
  auto b = img->contentBounds();
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->xMin, 90, 1e-3);
  EXPECT_NEAR(b->xMax, 110, 1e-3);
  EXPECT_NEAR(b->yMin, 80, 1e-3);
  EXPECT_NEAR(b->yMax, 120, 1e-3);
  EXPECT_EQ(display::hitList(100, 118).size(), 2u);  // image and its group
  EXPECT_TRUE(display::hitList(115, 100).empty());
}

// Four frames share 400 ms, 100 ms each. The frame width is fractional and must not be rounded:
// frame 2 starts at 456.25 and frame 4 ends at 4 × 456.25 = 1825. The finished sprite stays on
// frame 4, and play() goes back to frame 1 at once, before any step.
TEST_F(HeadlessTest, SpritesRunFractionalFramesAndReplayFromTheFirstWhenFinished) {
  SheetOptions sheet{"Images/home/loading.png", 456.25, 89, 4};
  auto sp = display::newSprite(nullptr, sheet, {{"once", 1, 4, {}, 400, 1}});
  sp->isVisible = false;  // hidden sprites still animate
  EXPECT_NEAR(sp->frameRect().xMin, 0, 1e-3);
  sp->play();
  headless::step(3);  // 100 ms: frame 2
  EXPECT_EQ(sp->frame(), 2);
  EXPECT_NEAR(sp->frameRect().xMin, 456.25, 1e-3);
  headless::step(20);
  EXPECT_EQ(sp->frame(), 4);
  EXPECT_FALSE(sp->isPlaying());
  EXPECT_NEAR(sp->frameRect().xMax, 1825, 1e-3);
  sp->play();
  EXPECT_EQ(sp->frame(), 1);
  headless::step(3);
  EXPECT_EQ(sp->frame(), 2);
}

TEST_F(HeadlessTest, OnlyPlayingSpritesAreVisitedAndInTheOrderTheyWereMade) {
  SheetOptions sheet{"Images/home/loading.png", 10, 10, 3};
  std::vector<std::string> events;
  auto make = [&](const std::string& name, int loops) {
    auto sp = display::newSprite(nullptr, sheet, {{"s", 1, 3, {}, 300, loops}});
    sp->onSprite = [&events, name](const SpriteEvent& e) { events.push_back(name + " " + e.phase); };
    return sp;
  };
  auto a = make("a", 1), b = make("b", 0), c = make("c", 1);
  EXPECT_EQ(diagnostics::visitedSprites(), 0) << "a sprite made but not played costs nothing";
  c->play();
  b->play();
  a->play();
  events.clear();
  headless::step(3);  // 100 ms: frame 2 of each
  EXPECT_EQ(events, (std::vector<std::string>{"a next", "b next", "c next"}));
  headless::step(12);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(diagnostics::visitedSprites(), 1) << "finished ones leave the list";
  b->pause();
  headless::step();
  EXPECT_EQ(diagnostics::visitedSprites(), 0);
  a->play();  // from frame 1 again
  EXPECT_EQ(a->frame(), 1);
  headless::step(3);
  EXPECT_EQ(a->frame(), 2);
  a->removeSelf();
  headless::step();
  EXPECT_EQ(diagnostics::visitedSprites(), 0);
}

namespace {
// Logs its scene calls and, on creation, leaves behind an endless timer, a 5 second tween and a
// frame listener, all under the scene's owner. None of them ends by itself during the test, so
// only a purge can bring their counts to 0.
struct Recorder : Scene {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void create(SceneEvent& e) override {
    log->push_back("create " + e.name);
    timer::performWithDelay(owner(), 100, [](const TimerEvent&) {}, 0);
    TweenParams p;
    p.time = 5000;
    p.x = 50;
    transition::to(owner(), display::newRect(view.get(), 0, 0, 5, 5), p);
    events::addEnterFrame(owner(), "tick", [](const FrameEvent&) {});
  }
  void enter(SceneEvent& e) override { log->push_back("enter " + e.name + " from '" + e.previous + "'"); }
  void exit(SceneEvent& e) override { log->push_back("exit " + e.name); }
  void destroy(SceneEvent& e) override { log->push_back("destroy " + e.name); }
};
}  // namespace

TEST_F(HeadlessTest, SceneChangeOrderFadeAndPurge) {
  std::vector<std::string> log;
  scene::registerScene("A", [&] { return std::make_shared<Recorder>(&log); });
  scene::registerScene("B", [&] { return std::make_shared<Recorder>(&log); });
  scene::gotoScene("A");
  EXPECT_EQ(log, (std::vector<std::string>{"create A", "enter A from ''"}));
  log.clear();
  // With a fade, B is created and becomes current and A is exited right away, but B's enter waits
  // for the end of the 200 ms, 6 frames later. Without an effect, as for A above, enter comes
  // within the call.
  scene::gotoScene("B", "fade", 200);
  EXPECT_EQ(log, (std::vector<std::string>{"create B", "exit A"}));
  EXPECT_EQ(scene::getCurrentSceneName(), "B");
  EXPECT_EQ(scene::getPrevious(), "A");
  headless::step(2);
  EXPECT_LT(scene::get("A")->view->alpha, 1.0f);
  EXPECT_TRUE(scene::isChanging());
  headless::step(4);  // 200 ms
  EXPECT_EQ(log.back(), "enter B from 'A'");
  EXPECT_FALSE(scene::get("A")->view->isVisible);

  // Leaving a scene only hides it: its work is still counted until the purge. The owner is copied
  // beforehand so that it can be asked about afterwards, when the scene is still found but its
  // view is null.
  Owner a = scene::get("A")->owner();
  EXPECT_EQ(timer::count(a), 1);
  EXPECT_EQ(transition::count(a), 1);
  EXPECT_EQ(events::count(a), 1);
  scene::purgeScene("A");
  EXPECT_EQ(log.back(), "destroy A");
  EXPECT_EQ(timer::count(a), 0);
  EXPECT_EQ(transition::count(a), 0);
  EXPECT_EQ(events::count(a), 0);
  EXPECT_EQ(scene::get("A")->view, nullptr);

  setLogCapture(true);
  // An unregistered name must leave B current and log exactly one line that contains the name.
  scene::gotoScene("Nowhere", "fade", 200);
  auto lines = capturedLog();
  setLogCapture(false);
  EXPECT_EQ(scene::getCurrentSceneName(), "B");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

// A listener is known by owner and name. The second "a" is dropped and the first callback stays,
// so "again" is never logged. b removes itself during the first frame, which must not disturb the
// list being run, and is gone in the second.
TEST_F(HeadlessTest, EnterFrameListenersRunInOrderAndAddingTwiceDoesNothing) {
  std::vector<std::string> order;
  Owner o = owner();
  events::addEnterFrame(o, "a", [&](const FrameEvent&) { order.push_back("a"); });
  events::addEnterFrame(o, "b", [&](const FrameEvent&) {
    order.push_back("b");
    events::removeEnterFrame(o, "b");
  });
  events::addEnterFrame(o, "a", [&](const FrameEvent&) { order.push_back("again"); });
  headless::step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(HeadlessTest, ScriptedRandomFailsLoudlyOutOfRangeOrWhenDry) {
  // Scripted values are handed out in order to integer() and real() alike. The 7 lies outside 1 to
  // 5 and must throw rather than be clamped, so a wrong script cannot pass unnoticed.
  random::script({3, 0.25, 7});
  EXPECT_EQ(random::integer(1, 5), 3);
  EXPECT_DOUBLE_EQ(random::real(), 0.25);
  EXPECT_THROW(random::integer(1, 5), std::logic_error);
  EXPECT_THROW(random::integer(1, 5), std::logic_error);
  random::unscript();
  random::seed(42);
  int a = random::integer(1, 1000);
  // Seeding again with the same number must restart the same sequence.
  random::seed(42);
  EXPECT_EQ(random::integer(1, 1000), a);
}

TEST_F(HeadlessTest, ContentSizeFollowsTheScreenShape) {
  EXPECT_EQ(display::contentWidth(), 320);
  // Rounding down to 568 would leave the content 0.9 units short of the screen's height.
  EXPECT_EQ(display::contentHeight(), 569);  // 320 × 640 ÷ 360 = 568.9, rounded up
}

// The wall clock runs on while the app is away; the millisecond clock leaves that time out, and moves
// only with the frames that run while suspended. The frame clock is untouched.
TEST(MillisecondClock, TimeAwayBetweenSuspendAndResumeIsNotCounted) {
  double wall = 0;
  Runtime::Options o;
  o.realClock = true;
  o.wallClock = [&] { return wall; };
  auto rt = Runtime::create(o);
  const double frameMs = 1000.0 / 30;
  auto frame = [&] {
    wall += frameMs;
    headless::step(1);
  };
  frame();
  frame();
  EXPECT_DOUBLE_EQ(getTimer(), 2 * frameMs);
  headless::systemEvent("applicationSuspend");
  frame();  // delivered on frame 3
  wall += 7000;  // minimised: no frames run
  EXPECT_NEAR(getTimer(), 3 * frameMs, 1e-9);
  double atResume = -1;
  events::addSystemListener(Owner{}, [&](const SystemEvent&) { atResume = getTimer(); });
  headless::systemEvent("applicationResume");
  frame();
  EXPECT_NEAR(atResume, 4 * frameMs, 1e-9);  // one frame on, as the frames saw it
  wall += 5000;
  EXPECT_NEAR(getTimer(), 4 * frameMs + 5000, 1e-9);  // the wall clock again
  EXPECT_DOUBLE_EQ(headless::timeMs(), 4 * frameMs);

  // The headless frame time: a suspend while frames step changes nothing.
  rt = Runtime::create({});
  headless::systemEvent("applicationSuspend");
  headless::step(10);
  headless::systemEvent("applicationResume");
  headless::step(5);
  EXPECT_DOUBLE_EQ(getTimer(), headless::timeMs());
}
