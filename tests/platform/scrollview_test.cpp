/*
 * Drives scroll views with synthetic touches and frame steps, then checks the content position and
 * the events sent to the listener. Content moves to negative positions as it scrolls: three pages
 * in the standard view give a range from 0 to -560. A touch is sent first and the frame stepped
 * after it, and a few frames of rest before the release keep a drag from turning into a glide.
 */
#include "platform/scrollview.hpp"

#include <gtest/gtest.h>

#include "platform/events.hpp"
#include "platform/headless.hpp"
#include "support/headless_fixture.hpp"

namespace {

namespace hl = pf::headless;

class ScrollViewTest : public HeadlessTest {
 protected:
  std::vector<pf::ScrollEvent> events;

  // A horizontal view at (20, 100), 280 × 200, with three 280-wide pages of content.
  std::shared_ptr<pf::ScrollView> horizontal(float friction = 0.9f) {
    pf::ScrollViewOptions o;
    o.left = 20;
    o.top = 100;
    o.width = 280;
    o.height = 200;
    o.friction = friction;
    o.verticalScrollDisabled = true;
    o.hideBackground = true;
    o.hideScrollBar = true;
    // Captures the fixture, so its views must not report after the fixture is gone.
    o.listener = [this](const pf::ScrollEvent& e) {
      events.push_back(e);
      return true;
    };
    auto sv = pf::display::newScrollView(nullptr, o);
    // Rects are placed by their centres: 140, 420 and 700 make pages that join without gaps from 0
    // to 840.
    for (int p = 0; p < 3; ++p) pf::display::newRect(sv->content(), 140 + 280.0f * p, 100, 280, 180);
    return sv;
  }
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    // A limit event is listed by its direction in place of its phase, so it stands apart from the
    // moves around it.
    for (auto& e : events) out.push_back(e.limitReached ? "limit:" + e.direction : e.phase);
    return out;
  }
  // Leaves the finger down, so a caller can rest, check or release it; y applies from the first
  // move on.
  void drag(float x0, float y0, const std::vector<float>& xs, float y) {
    hl::touch(1, "began", x0, y0);
    hl::step();
    for (float x : xs) {
      hl::touch(1, "moved", x, y);
      hl::step();
    }
  }
};

TEST_F(ScrollViewTest, ScrollsToAPositionOverATimeOrAtOnce) {
  auto sv = horizontal();
  int done = 0;
  // The y axis is given no target.
  sv->scrollToPosition(-280.0f, std::nullopt, 250, [&] { ++done; });
  // Three frames are 100 of the 250 ms, so the content must be somewhere on the way.
  hl::step(3);
  float mid = sv->getContentPosition().x;
  EXPECT_LT(mid, 0);
  EXPECT_GT(mid, -280);
  hl::step(6);  // 250 ms is 7.5 frames
  EXPECT_EQ(sv->getContentPosition().x, -280);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(sv->isMoving());
  EXPECT_EQ(pf::events::countAll(), 0);  // no per-frame listener left behind at rest

  // At once, and a later scroll replaces a running one (whose completion never runs).
  sv->scrollToPosition(-100.0f, 0.0f, 250, [&] { done += 10; });
  sv->scrollToPosition(-560.0f, std::nullopt, 0, [&] { ++done; });
  EXPECT_EQ(sv->getContentPosition().x, -560);
  hl::step(10);
  EXPECT_EQ(sv->getContentPosition().x, -560);
  // The replaced scroll would have added 10, so 2 shows that only the first and the last
  // completion ran.
  EXPECT_EQ(done, 2);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAndReportsItsPhases) {
  auto sv = horizontal();
  drag(200, 200, {190, 170, 140}, 230);  // a vertical move too, on a locked axis
  // The finger went from 200 to 140, so the content follows by -60.
  EXPECT_EQ(sv->getContentPosition().x, -60);
  EXPECT_EQ(sv->getContentPosition().y, 0);
  EXPECT_TRUE(sv->isDragging());
  hl::step(5);  // the finger rests
  hl::touch(1, "ended", 140, 230);
  hl::step();
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
  EXPECT_EQ(events.back().xStart, 200);
  // Released at rest: no glide.
  hl::step(10);
  EXPECT_EQ(sv->getContentPosition().x, -60);
}

TEST_F(ScrollViewTest, FlickGlidesWithFrictionAndStops) {
  auto glideOf = [&](float friction) {
    auto sv = horizontal(friction);
    // The finger travels 120 units with its release at 130 and does not rest, so speed is left for
    // a glide.
    drag(250, 200, {220, 190, 160}, 200);
    hl::touch(1, "ended", 130, 200);
    hl::step();
    float released = sv->getContentPosition().x;
    EXPECT_LT(released, -120);  // the glide starts in the frame of the release
    EXPECT_TRUE(sv->isMoving());
    // Ten seconds of frames, ample for either glide to die out.
    hl::step(300);
    EXPECT_FALSE(sv->isMoving());
    float glide = released - sv->getContentPosition().x;
    // Removes the view so that the next run's touches meet only its own.
    sv->removeSelf();
    return glide;
  };
  float slippery = glideOf(0.97f);
  float sticky = glideOf(0.8f);
  EXPECT_GT(sticky, 20);
  // The friction value is the share of speed kept, so a higher one glides further.
  EXPECT_GT(slippery, sticky * 2);
}

TEST_F(ScrollViewTest, PastTheEndItReportsTheLimitAndSpringsBack) {
  auto sv = horizontal();
  drag(100, 200, {140, 180}, 200);  // dragging right at the start
  EXPECT_EQ(sv->getContentPosition().x, 40);  // half of the 80 past the limit
  hl::step(5);
  hl::touch(1, "ended", 180, 200);
  hl::step();
  // The limit comes after the move that crosses it and is not repeated while the drag goes on
  // beyond it.
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "moved", "limit:right", "moved", "ended"}));
  hl::step(15);
  EXPECT_EQ(sv->getContentPosition().x, 0);

  // The far end: content is 840 wide in a 280 view, so -560; a glide stops there.
  events.clear();
  // Starts 60 short of the end: the first move reaches -550, still inside, and the second passes
  // -560, so the limit follows the second move.
  sv->scrollToPosition(-500.0f, std::nullopt, 0);
  drag(250, 200, {200, 150}, 200);
  hl::touch(1, "ended", 100, 200);
  hl::step(60);
  EXPECT_EQ(sv->getContentPosition().x, -560);
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "moved", "moved", "limit:left", "ended"}));
}

TEST_F(ScrollViewTest, ClipStopsHitsOutsideTheView) {
  auto sv = horizontal();
  auto wide = pf::display::newRect(sv->content(), 0, 100, 200, 40);  // from x -100 to 100 in the content
  bool hit = false;
  wide->onTouch = [&](const pf::TouchEvent&) { return hit = true; };
  // The rect covers -80 to 120 on screen, but the view starts at 20: x = 10 is over the rect and
  // clipped, while x = 30 is in both.
  auto list = pf::display::hitList(10, 200);  // left of the view, over the rect
  EXPECT_TRUE(std::find(list.begin(), list.end(), wide) == list.end());
  list = pf::display::hitList(30, 200);
  EXPECT_TRUE(std::find(list.begin(), list.end(), wide) != list.end());
  auto b = sv->contentBounds();
  ASSERT_TRUE(b);
  // The pages alone would reach from 20 to 860; the bounds are cut to the view, 20 to 300.
  EXPECT_GE(b->xMin, 20);
  EXPECT_LE(b->xMax, 300);
}

TEST_F(ScrollViewTest, TakesOverATouchAButtonHolds) {
  auto sv = horizontal();
  auto button = pf::display::newRect(sv->content(), 140, 100, 60, 60);  // at content (160, 200)
  std::vector<std::string> buttonSaw;
  // The button sits inside the view, so a shared pointer held in its handler would keep the view
  // alive through its own content.
  std::weak_ptr<pf::ScrollView> weak = sv;
  button->onTouch = [&](const pf::TouchEvent& e) {
    buttonSaw.push_back(pf::phaseName(e.phase));
    if (e.phase == pf::TouchPhase::Began) pf::display::setFocus(e.target, e.id);
    // The move to 155 is 5 from the start and stays with the button; the one to 140 is 20 away and
    // hands the touch over.
    if (e.phase == pf::TouchPhase::Moved && std::abs(e.x - e.xStart) > 10) weak.lock()->takeFocus(e);
    return true;
  };
  hl::touch(1, "began", 160, 200);
  hl::step();
  hl::touch(1, "moved", 155, 200);
  hl::step();
  EXPECT_TRUE(events.empty());
  hl::touch(1, "moved", 140, 200);  // 20 from the start: handed over
  hl::step();
  ASSERT_EQ(phases(), std::vector<std::string>{"began"});
  // The drag counts from the point of the takeover, not from 160 where the button was pressed.
  EXPECT_EQ(events[0].xStart, 140);
  EXPECT_EQ(sv->getContentPosition().x, 0);  // the content does not jump
  hl::touch(1, "moved", 80, 200);
  hl::step();
  EXPECT_EQ(sv->getContentPosition().x, -60);
  hl::step(5);
  hl::touch(1, "ended", 80, 200);
  hl::step();
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "moved", "ended"}));
  // The move that hands over is the last event the button sees; later ones go to the view.
  EXPECT_EQ(buttonSaw, (std::vector<std::string>{"began", "moved", "moved"}));
  EXPECT_EQ(pf::display::focusOf(1), nullptr);
}

TEST_F(ScrollViewTest, LockedAxisDoesNotMove) {
  pf::ScrollViewOptions o;
  o.width = 200;
  o.height = 200;
  auto sv = pf::display::newScrollView(nullptr, o);
  pf::display::newRect(sv->content(), 300, 300, 600, 600);
  drag(150, 150, {100}, 120);
  // Both axes are free here: 150 to 100 gives -50 and 150 to 120 gives -30.
  EXPECT_EQ(sv->getContentPosition().x, -50);
  EXPECT_EQ(sv->getContentPosition().y, -30);
  hl::step(5);
  hl::touch(1, "ended", 100, 120);
  hl::step();
  sv->setIsLocked(true, "horizontal");
  float x = sv->getContentPosition().x, y = sv->getContentPosition().y;
  // The same drag again: with the horizontal axis locked, x must stay and y must go another 30.
  drag(150, 150, {100}, 120);
  EXPECT_EQ(sv->getContentPosition().x, x);
  EXPECT_EQ(sv->getContentPosition().y, y - 30);
}

}  // namespace
