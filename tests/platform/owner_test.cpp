// Owner tree: pause, resume and cancel reach everything under an owner; purge cancels the tree.
#include "platform/display.hpp"
#include "platform/events.hpp"
#include "platform/network.hpp"
#include "platform/notifications.hpp"
#include "platform/owner.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "support/headless_fixture.hpp"

namespace hl = pf::headless;

namespace {
// One of each kind under an owner; counts what ran.
struct Probe {
  int fired = 0, frames = 0, touches = 0, answers = 0;
  std::shared_ptr<pf::Image> piece, pad;
  pf::TimerHandle timer;

  // Starts a timer, a tween, a frame listener, a touch listener and a request under o. The
  // callbacks capture this, so the probe must stay alive and in place while they can still run.
  // The piece moves from 0 to 300 in one second, and the timer's count of 0 makes it repeat every
  // 100 ms without end.
  void start(pf::Owner o, const std::string& key) {
    piece = pf::display::newImage(nullptr, "Images/gui/ok.png", 20, 20);
    piece->x = 0;
    pf::TweenParams p;
    p.time = 1000;
    p.x = 300;
    pf::transition::to(o, piece, p);
    timer = pf::timer::performWithDelay(o, 100, [this](const pf::TimerEvent&) { ++fired; }, 0);
    pf::events::addEnterFrame(o, key, [this](const pf::FrameEvent&) { ++frames; });
    // The pad covers 110 to 210 across and 350 to 450 down, so a tap at (160, 400) lands on it.
    pad = pf::display::newImage(nullptr, "Images/gui/ok.png", 100, 100);
    pad->x = 160;
    pad->y = 400;
    pf::display::listen(o, pad, [this](const pf::TouchEvent&) {
      ++touches;
      return true;
    });
    // The answer is due after 8 frames, so a test can stop the owner while the request is still
    // pending.
    pf::network::setInterceptor([](const std::string&) { return pf::network::Scripted{false, "ok", 200, 8}; });
    pf::network::request(o, "http://127.0.0.1:9/x", [this](const pf::network::Response&) { ++answers; });
  }
};
}  // namespace

class OwnerTree : public HeadlessTest {};

TEST_F(OwnerTree, PausingAnOwnerHoldsEverythingUnderItsChildrenAndResumeGoesOnWhereItStood) {
  pf::Owner root = owner("root");
  pf::Owner child = pf::owner::make(root, "child");
  Probe p;
  p.start(child, "probe");
  // Six frames at 30 per second are 200 ms: two timer periods have passed, but the answer needs
  // eight frames.
  hl::step(6);
  EXPECT_EQ(p.fired, 2);
  const float x = p.piece->x;
  const int frames = p.frames;
  // The work hangs on the child, so pausing the parent shows that the hold passes down.
  pf::owner::pause(root);
  EXPECT_TRUE(pf::owner::isHeld(child));
  EXPECT_TRUE(pf::timer::isPaused(p.timer));
  hl::tapAt(160, 400);
  // Thirty frames are a whole second, so the timer, the tween and the answer would all have moved
  // on if the hold leaked.
  hl::step(30);
  EXPECT_EQ(p.fired, 2);
  EXPECT_EQ(p.piece->x, x);
  EXPECT_EQ(p.frames, frames);
  EXPECT_EQ(p.touches, 0);   // the touch went on below
  EXPECT_EQ(p.answers, 0);   // the completion waits for the resume
  // A timer made under a held owner waits too; its own pause outlasts the owner's resume.
  int late = 0;
  auto t2 = pf::timer::performWithDelay(child, 10, [&](const pf::TimerEvent&) { ++late; });
  // The timer is now held twice, by its handle and by its owner, and runs only when both are
  // lifted.
  pf::timer::pause(p.timer);
  hl::step(3);
  EXPECT_EQ(late, 0);
  pf::owner::resume(root);
  // One frame of 33 ms is enough for the 10 ms timer and for the answer that fell due during the
  // pause.
  hl::step(1);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(p.answers, 1);
  EXPECT_GT(p.frames, frames);
  EXPECT_GT(p.piece->x, x);
  hl::step(6);
  EXPECT_EQ(p.fired, 2);  // still paused by its handle
  pf::timer::resume(p.timer);
  // Three frames make up the 100 ms left until the third firing.
  hl::step(3);
  EXPECT_EQ(p.fired, 3);
  hl::tapAt(160, 400);
  // One tap reaches the listener as two touch events.
  EXPECT_EQ(p.touches, 2);
  (void)t2;
}

TEST_F(OwnerTree, CancellingAnOwnerEndsItsTreeDropsCompletionsAndLeavesTheOwnerUsable) {
  pf::Owner root = owner("root");
  pf::Owner child = pf::owner::make(root, "child");
  pf::Owner other = owner("other");
  Probe p, q;
  p.start(child, "probe");
  q.start(other, "probe");
  // Cancelling a paused owner must also clear the pause, or the timer made at the end of this test
  // would wait.
  pf::owner::pause(child);
  EXPECT_EQ(pf::owner::count(root), 5);  // timer, transition, frame and touch listeners, request
  pf::owner::cancel(root);
  EXPECT_EQ(pf::owner::count(root), 0);
  EXPECT_FALSE(pf::owner::isPaused(child));
  EXPECT_FALSE(p.pad->onTouch);
  // Ten frames go past the eighth, when both answers would be due: q gets its one and p gets none.
  hl::step(10);
  EXPECT_EQ(p.fired + p.frames + p.answers, 0);
  EXPECT_EQ(q.answers, 1);  // another tree is untouched
  EXPECT_GT(q.fired, 0);
  int again = 0;
  pf::timer::performWithDelay(child, 10, [&](const pf::TimerEvent&) { ++again; });
  hl::step(1);
  EXPECT_EQ(again, 1);
}

TEST_F(OwnerTree, APurgeCancelsTheScenesWholeTreeAndDropsItsRequestsCompletions) {
  struct Empty : pf::Scene {};
  pf::scene::registerScene("A", [] { return std::make_shared<Empty>(); });
  pf::scene::registerScene("B", [] { return std::make_shared<Empty>(); });
  pf::scene::gotoScene("A");
  // Keeps hold of the scene object, so its owner can still be asked after the purge.
  auto a = pf::scene::get("A");
  Probe p;
  // The work sits two levels below the scene's own owner, so the purge has to reach down the whole
  // tree.
  p.start(pf::owner::make(pf::owner::make(a->owner(), "game"), "round"), "probe");
  pf::scene::gotoScene("B");
  pf::scene::purgeScene("A");
  EXPECT_EQ(pf::owner::count(a->owner()), 0);
  hl::step(10);
  EXPECT_EQ(p.fired + p.frames + p.answers, 0);
  EXPECT_EQ(pf::network::pending(), 0);
}

namespace {

TEST_F(OwnerTree, ReleasingAnOwnerEndsItsTreeAndForgetsItsOwners) {
  // Owners may exist already, so the end of the test compares against this count.
  const size_t before = rt->ownerCount();
  pf::Owner root = owner("popup");
  pf::Owner child = pf::owner::make(root, "child");
  pf::Owner grandchild = pf::owner::make(child, "grandchild");
  pf::Owner other = owner("other");
  Probe p;
  p.start(grandchild, "probe");
  // Four frames are 133 ms: the timer has had time to fire once and the request is still waiting.
  hl::step(4);
  const int fired = p.fired;
  pf::owner::release(root);
  hl::step(10);
  EXPECT_EQ(p.fired, fired);
  EXPECT_EQ(p.answers, 0);
  // A released owner can still be asked about: it counts nothing and its label is empty.
  EXPECT_EQ(pf::owner::count(grandchild), 0);
  EXPECT_EQ(pf::owner::label(child), "");
  EXPECT_EQ(rt->ownerCount(), before + 1);  // "other" only
  EXPECT_EQ(pf::owner::label(other), "other");
}

// The desktop run keeps no logs for tests: they would only grow there.
class DesktopLogs : public HeadlessTest {
  pf::Runtime::Options options() override {
    pf::Runtime::Options o;
    o.keepTestLogs = false;
    return o;
  }
};

TEST_F(DesktopLogs, RequestsAndNotificationsLeaveNoLog) {
  pf::network::setInterceptor([](const std::string&) { return pf::network::Scripted{false, "ok", 200, 8}; });
  // With test logs kept, requests are entered in requestLog, as the interceptor test in
  // network_test.cpp shows; here five of them must leave it empty.
  for (int i = 0; i < 5; ++i) pf::network::request(owner(), "http://127.0.0.1:9/x", [](const pf::network::Response&) {});
  pf::notifications::schedule(60, "later", 0);
  pf::notifications::cancelAll();
  hl::step(5);
  EXPECT_TRUE(pf::network::requestLog().empty());
  EXPECT_TRUE(pf::notifications::calls().empty());
}

}  // namespace
