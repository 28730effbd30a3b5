/*
 * Plays a small frame animation in the headless runtime and reads back which child picture is
 * visible as time is stepped by hand. The fixture puts each animation on the stage and ties it to
 * one owner, so a test can count the timers left under that owner. Thirty steps make one second,
 * and the animation moves on by one frame a second. Playback, hand stepping, removal and dragging
 * are checked in turn.
 */
#include "game/libs/movieclipRect.hpp"

#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/timer.hpp"
#include "support/headless_fixture.hpp"

using namespace game::libs::movieclipRect;

namespace {

class FrameAnimation : public HeadlessTest {
 protected:
  // Frames are numbered from 1. An n of 0 gives an animation without pictures, which the removal
  // test relies on.
  std::shared_ptr<Anim> make(int n) {
    std::vector<FrameDesc> frames;
    for (int i = 1; i <= n; ++i) frames.push_back({"Images/anim/f" + std::to_string(i) + ".png", 40, 40});
    auto a = newAnim(frames, sceneOwner);
    pf::display::stage().insert(a);
    return a;
  }
  // The frame number shown, 0 when none is, -1 when more than one is.
  static int shown(const Anim& a) {
    // Child index plus one is the frame number, so this depends on the frames being the object's
    // children in order.
    int seen = 0;
    for (size_t i = 0; i < a.numChildren(); ++i) {
      if (!a.child(i)->isVisible) continue;
      if (seen) return -1;
      seen = static_cast<int>(i) + 1;
    }
    return seen;
  }
  // The frames shown at once and after each of the following seconds (30 frames each).
  static std::vector<int> seconds(const Anim& a, int count) {
    // The result has count + 1 entries, because the frame shown before the first step is included.
    std::vector<int> seq{shown(a)};
    for (int i = 0; i < count; ++i) {
      pf::headless::step(30);
      seq.push_back(shown(a));
    }
    return seq;
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    sceneOwner = owner("scene");
  }
  pf::Owner sceneOwner;
};

TEST_F(FrameAnimation, PlaybackSequencesOnTheOneSecondClock) {
  struct Case {
    const char* name;
    std::function<void(Anim&)> start;
    std::vector<int> seq;
  };
  // The braces hold start, end, number of passes and whether to remove at the end. Out-of-range
  // values fall back: 0 and 9 play as 1 to 5, and -3 passes run on endlessly. With start 4, end 2
  // and one pass, the run goes 4, 5, 1, 2 and then rests on 2.
  const std::vector<Case> cases = {
      {"play, no options", [](Anim& a) { a.play(); }, {1, 2, 3, 4, 5, 1, 2}},
      {"reverse, no options", [](Anim& a) { a.reverse(); }, {5, 4, 3, 2, 1, 5, 4}},
      {"start 0 and end 9 corrected", [](Anim& a) { a.play(PlayOptions{0, 9, -3, {}}); }, {1, 2, 3, 4, 5, 1, 2}},
      {"playAtFrame 4", [](Anim& a) { a.playAtFrame(4); }, {4, 5, 1, 2, 3, 4, 5}},
      {"start above end wraps", [](Anim& a) { a.play(PlayOptions{4, 2, 1, {}}); }, {4, 5, 1, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    auto a = make(5);
    c.start(*a);
    EXPECT_EQ(seconds(*a, 6), c.seq) << c.name;
    // Removed before the next case, so that its timer does not run on through the later steps.
    a->removeSelf();
  }
}

TEST_F(FrameAnimation, CountedRunStopsOnItsEndFrameAndRemovesItself) {
  auto a = make(5);
  a->play(PlayOptions{2, 4, 2, true});
  EXPECT_EQ(seconds(*a, 5), (std::vector<int>{2, 3, 4, 2, 3, 4}));
  EXPECT_FALSE(a->isRemoved());
  pf::headless::step(30);  // the pass ends one second after its last frame showed
  EXPECT_TRUE(a->isRemoved());
  EXPECT_EQ(pf::timer::count(sceneOwner), 0);
}

TEST_F(FrameAnimation, ReplayAfterACountedRunPlaysOnEndlessly) {
  auto a = make(3);
  a->play(PlayOptions{1, 3, 1, {}});
  // Frame 1 shows at once, 2 after 30 steps, 3 after 60, and the pass ends at 90. Without the
  // removal flag the object stays on frame 3.
  pf::headless::step(90);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(shown(*a), 3);
  // A plain play must forget the earlier count of one pass, or it would stop on 3 again.
  a->play();
  EXPECT_EQ(seconds(*a, 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(FrameAnimation, StepsByHandAndJumps) {
  auto a = make(5);
  EXPECT_EQ(shown(*a), 0);  // a new object shows nothing
  // Stepping from the blank state counts from frame 1: forward gives 2, backward wraps to 5.
  a->nextFrame();
  EXPECT_EQ(shown(*a), 2);
  auto b = make(5);
  b->previousFrame();
  EXPECT_EQ(shown(*b), 5);

  a->play();
  a->stopAtFrame(std::string("middle"));  // no frame carries it: nothing changes
  EXPECT_TRUE(a->isPlaying());
  a->setLabels({{"middle", 3}});
  a->stopAtFrame(std::string("middle"));
  EXPECT_EQ(shown(*a), 3);
  EXPECT_FALSE(a->isPlaying());
  // With five frames, 0, 6 and -1 all lie outside the range, so both calls must leave the frame
  // and the stopped state alone.
  for (int bad : {0, 6, -1}) {
    a->stopAtFrame(bad);
    a->playAtFrame(bad);
    EXPECT_EQ(shown(*a), 3) << bad;
    EXPECT_FALSE(a->isPlaying()) << bad;
  }
}

TEST_F(FrameAnimation, NoFramesAndRemovalAreSafe) {
  auto empty = make(0);
  empty->play();
  empty->reverse();
  empty->nextFrame();
  empty->previousFrame();
  empty->playAtFrame(1);
  EXPECT_EQ(empty->totalFrames(), 0);
  EXPECT_EQ(pf::timer::count(sceneOwner), 0);

  auto a = make(4);
  a->play();
  EXPECT_EQ(pf::timer::count(sceneOwner), 1);
  a->removeSelf();
  EXPECT_EQ(pf::timer::count(sceneOwner), 0);
  // Two more seconds give a timer that outlived the object the chance to fire.
  pf::headless::step(60);
}

TEST_F(FrameAnimation, DragStaysInItsBoundsAndACancelLetsGo) {
  auto a = make(1);
  // A new object shows nothing, so its one frame is made visible before it is touched.
  a->nextFrame();
  a->x = 50;
  a->y = 25;
  int released = 0;
  DragOptions d;
  d.drag = true;
  // x is held to 0..100 and y to 0..50. The press lands exactly on the object, so it follows the
  // finger without an offset: 250, 300 becomes 100, 50, and -80, 30 becomes 0, 30.
  d.bounds = std::array<float, 4>{0, 0, 100, 50};
  d.onRelease = [&](const pf::TouchEvent&) { ++released; };
  a->setDrag(d);
  pf::headless::touch(1, "began", 50, 25);
  pf::headless::step();
  pf::headless::touch(1, "moved", 250, 300);
  pf::headless::step();
  EXPECT_FLOAT_EQ(a->x, 100);
  EXPECT_FLOAT_EQ(a->y, 50);
  pf::headless::touch(1, "moved", -80, 30);
  pf::headless::step();
  EXPECT_FLOAT_EQ(a->x, 0);
  EXPECT_FLOAT_EQ(a->y, 30);
  // A cancelled touch has to end the drag like a lifted finger. If the focus stayed, later events
  // of touch 1 would still go to this object.
  pf::headless::touch(1, "cancelled", -80, 30);
  pf::headless::step();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(pf::display::focusOf(1), nullptr);

  DragOptions alongX;
  alongX.drag = true;
  // With limitY set, y keeps its 30 while the finger goes to 200, and x follows to 70.
  alongX.limitY = true;
  a->setDrag(alongX);
  pf::headless::touch(1, "began", a->x, a->y);
  pf::headless::step();
  pf::headless::touch(1, "moved", 70, 200);
  pf::headless::step();
  EXPECT_FLOAT_EQ(a->x, 70);
  EXPECT_FLOAT_EQ(a->y, 30);
}

}  // namespace
