#include "platform/scrollview.hpp"

#include <algorithm>
#include <cmath>

#include "platform/events.hpp"
#include "platform/imagesize.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/transition.hpp"

namespace pf {
namespace {

// The fixed step given to stepFrame: motion advances by frames, not by measured time.
constexpr double kFrameMs = 1000.0 / 30.0;
constexpr float kOverscrollResistance = 0.5f;  // past a limit the content follows the finger at half speed
constexpr double kVelocityWindowMs = 100;
constexpr float kMinGlideSpeed = 0.05f;   // units per ms to start gliding
constexpr float kStopGlideSpeed = 0.01f;  // below this a glide ends
constexpr double kSpringBackMs = 300;
constexpr float kBarThickness = 4;
constexpr float kMinBarLength = 12;

uint64_t g_nextView = 1;

// With limits -200 to 0 and bounce on, a raw 30 gives 15 and a raw -260 gives -230. With bounce
// off they stop at 0 and -200.
float resist(float raw, float lo, float hi, bool bounce) {
  if (raw > hi) return bounce ? hi + (raw - hi) * kOverscrollResistance : hi;
  if (raw < lo) return bounce ? lo + (raw - lo) * kOverscrollResistance : lo;
  return raw;
}

}  // namespace

void ScrollView::build(ScrollViewOptions o) {
  opts_ = std::move(o);
  x = opts_.left;
  y = opts_.top;
  clip = Bounds{0, 0, opts_.width, opts_.height};
  if (!opts_.maskFile.empty()) {
    // The mask is centred on the view; what it hides is neither drawn nor touched.
    if (auto m = display::maskArea(opts_.maskFile)) {
      const float ox = (opts_.width - m->size.x) / 2, oy = (opts_.height - m->size.y) / 2;
      clip->xMin = std::max(clip->xMin, ox + m->lit.xMin);
      clip->yMin = std::max(clip->yMin, oy + m->lit.yMin);
      clip->xMax = std::max(clip->xMin, std::min(clip->xMax, ox + m->lit.xMax));
      clip->yMax = std::max(clip->yMin, std::min(clip->yMax, oy + m->lit.yMax));
    } else {
      log("scroll view: mask " + opts_.maskFile + " cannot be read; the view clips to its rectangle");
    }
  }
  lockX_ = opts_.horizontalScrollDisabled;
  lockY_ = opts_.verticalScrollDisabled;
  frameKey_ = "pf.scrollview." + std::to_string(g_nextView++);

  std::weak_ptr<DisplayObject> weak = weak_from_this();
  background_ = display::newRect(this, 0, 0, opts_.width, opts_.height);
  background_->anchorX = background_->anchorY = 0;
  background_->name = "scrollViewBackground";
  background_->fill = opts_.hideBackground ? Color{0, 0, 0, 0} : opts_.backgroundColor;
  background_->onTouch = [weak](const TouchEvent& e) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    return self && !self->isRemoved() && self->onViewTouch(e);
  };
  content_ = display::newGroup(this);
  content_->name = "scrollViewContent";
  content_->x = opts_.leftPadding;
  content_->y = opts_.topPadding;
  if (!opts_.hideScrollBar) {
    bar_ = display::newRect(this, 0, 0, kBarThickness, kBarThickness);
    bar_->anchorX = bar_->anchorY = 0;
    bar_->name = "scrollViewBar";
    bar_->fill = opts_.scrollBarColor;
    updateScrollBar();
  }
}

Point ScrollView::withinLimits(Point p) const {
  const Limits l = limits();
  return {std::clamp(p.x, l.minX, l.maxX), std::clamp(p.y, l.minY, l.maxY)};
}

ScrollView::Limits ScrollView::limits() const {
  float right = opts_.scrollWidth, bottom = opts_.scrollHeight;
  if (auto cb = content_->contentBounds()) {
    // Bounds come in stage coordinates; converting them to the content's own space makes the
    // limits independent of how far it is scrolled.
    Point far = content_->contentToLocal(cb->xMax, cb->yMax);
    right = std::max(right, far.x);
    bottom = std::max(bottom, far.y);
  }
  Limits l;
  l.maxX = opts_.leftPadding;
  // A 320-wide view without padding over content 800 wide gives minX = 320 - 800 = -480. Content
  // 200 wide would give 120, so the min with maxX brings it to 0 and leaves no range to scroll.
  l.minX = std::min(l.maxX, opts_.width - opts_.rightPadding - right);
  l.maxY = opts_.topPadding;
  l.minY = std::min(l.maxY, opts_.height - opts_.bottomPadding - bottom);
  return l;
}

bool ScrollView::isMoving() const { return motion_ != Motion::None; }

void ScrollView::setIsLocked(bool locked, const std::string& axis) {
  // An axis other than the two known names passes both tests, so an empty one sets both locks.
  if (axis != "vertical") lockX_ = locked;
  if (axis != "horizontal") lockY_ = locked;
}

bool ScrollView::isLocked(const std::string& axis) const { return axis == "vertical" ? lockY_ : lockX_; }

void ScrollView::stopMotion() {
  motion_ = Motion::None;
  vx_ = vy_ = 0;
  // The completion callback of an interrupted scroll is dropped without being called.
  onArrive_ = nullptr;
}

void ScrollView::emit(ScrollEvent ev) {
  if (!opts_.listener) return;
  // The strong pointer in the event keeps the view alive while the listener runs.
  ev.target = std::static_pointer_cast<ScrollView>(shared_from_this());
  auto fn = opts_.listener;  // the listener may replace itself or remove the view
  fn(ev);
}

void ScrollView::emitLimit(const std::string& direction) {
  ScrollEvent ev;
  ev.limitReached = true;
  ev.direction = direction;
  emit(std::move(ev));
}

void ScrollView::beginDrag(const TouchEvent& e) {
  // Comes first, so that the start position recorded below belongs to content at rest.
  stopMotion();
  touchId_ = e.id;
  touchX0_ = e.x;
  touchY0_ = e.y;
  contentX0_ = content_->x;
  contentY0_ = content_->y;
  // A position reached by code may lie past the content's end; it counts as inside for this drag.
  dragLimits_ = limits();
  // If the end is at -480 and code has scrolled to -600, minX becomes -600 for this drag: the
  // content neither meets resistance there nor springs back on release.
  dragLimits_.minX = std::min(dragLimits_.minX, contentX0_);
  dragLimits_.maxX = std::max(dragLimits_.maxX, contentX0_);
  dragLimits_.minY = std::min(dragLimits_.minY, contentY0_);
  dragLimits_.maxY = std::max(dragLimits_.maxY, contentY0_);
  overX_ = overY_ = false;
  samples_.clear();
  samples_.push_back({e.time, content_->x, content_->y});
  // Ties the rest of this touch to the background, even when the finger leaves it or a button held
  // the touch before.
  display::setFocus(background_, e.id);
  ScrollEvent ev;
  ev.phase = "began";
  ev.x = ev.xStart = e.x;
  ev.y = ev.yStart = e.y;
  emit(std::move(ev));
}

void ScrollView::takeFocus(const TouchEvent& event) {
  if (isRemoved()) return;
  beginDrag(event);
}

// Reports a crossing, not a state: with maxX at 0, raw positions -10, 5, 20 send "right" once, at
// 5. Coming back inside arms it again. Raw positions are used because without bounce the content
// itself never passes a limit.
void ScrollView::checkLimits(float rawX, float rawY) {
  const Limits& l = dragLimits_;
  bool nowOverX = rawX > l.maxX || rawX < l.minX;
  if (nowOverX && !overX_) emitLimit(rawX > l.maxX ? "right" : "left");
  overX_ = nowOverX;
  bool nowOverY = rawY > l.maxY || rawY < l.minY;
  if (nowOverY && !overY_) emitLimit(rawY > l.maxY ? "down" : "up");
  overY_ = nowOverY;
}

// One touch drags at a time; a second finger's Began is consumed but ignored. A cancelled touch
// skips the move step, yet still goes through the release below.
bool ScrollView::onViewTouch(const TouchEvent& e) {
  if (e.phase == TouchPhase::Began) {
    if (touchId_ < 0 || touchId_ == e.id) beginDrag(e);
    return true;
  }
  if (e.id != touchId_) return false;
  auto self = shared_from_this();  // the listener may remove the view
  bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
  if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Ended) {
    // An end counts where the finger left: it may lie further than the last move.
    float rawX = lockX_ ? contentX0_ : contentX0_ + (e.x - touchX0_);
    float rawY = lockY_ ? contentY0_ : contentY0_ + (e.y - touchY0_);
    // The raw position is counted from the drag's start, not from the last shown position, so
    // resistance is applied once and does not build up with each move.
    content_->x = resist(rawX, dragLimits_.minX, dragLimits_.maxX, opts_.isBounceEnabled);
    content_->y = resist(rawY, dragLimits_.minY, dragLimits_.maxY, opts_.isBounceEnabled);
    samples_.push_back({e.time, content_->x, content_->y});
    while (samples_.size() > 2 && samples_.front().t < e.time - 2 * kVelocityWindowMs) samples_.erase(samples_.begin());
    updateScrollBar();
    if (!ends) {
      ScrollEvent ev;
      ev.phase = "moved";
      ev.x = e.x;
      ev.y = e.y;
      ev.xStart = touchX0_;
      ev.yStart = touchY0_;
      emit(std::move(ev));
    }
    // The "moved" listener may have removed the view or ended this drag, and then no limit event
    // is due.
    if (!isRemoved() && touchId_ == e.id) checkLimits(rawX, rawY);
    if (!ends) return true;
  }
  if (ends) {
    // Released before the motion is chosen and "ended" is sent, so a listener already sees
    // isDragging() as false.
    touchId_ = -1;
    display::setFocus(nullptr, e.id);
    // Velocity over the last moments of the drag.
    if (samples_.empty()) samples_.push_back({e.time, content_->x, content_->y});
    const Sample& last = samples_.back();
    const Sample* first = &last;
    // Finds the oldest sample within 100 ms of the last. With samples at 0, 50, 120 and 180 ms the
    // cutoff is 80, so 120 is taken; moving from -30 to -60 in those 60 ms gives -0.5 units per
    // ms.
    for (const auto& s : samples_)
      if (s.t >= last.t - kVelocityWindowMs) {
        first = &s;
        break;
      }
    double dt = last.t - first->t;
    // A single sample in the window gives dt = 0 and therefore no speed, which also avoids
    // dividing by zero.
    vx_ = dt > 0 ? static_cast<float>((last.x - first->x) / dt) : 0;
    vy_ = dt > 0 ? static_cast<float>((last.y - first->y) / dt) : 0;
    samples_.clear();
    const Limits& l = dragLimits_;
    float cx = content_->x, cy = content_->y;
    float inX = std::clamp(cx, l.minX, l.maxX), inY = std::clamp(cy, l.minY, l.maxY);
    // Being outside on either axis wins over a glide: one tween brings both axes in, and the
    // release speed is discarded.
    if (inX != cx || inY != cy) {
      motion_ = Motion::Tween;
      fromX_ = cx;
      fromY_ = cy;
      toX_ = inX;
      toY_ = inY;
      tweenMs_ = kSpringBackMs;
      tweenElapsed_ = 0;
      onArrive_ = nullptr;
      vx_ = vy_ = 0;
      startAnimating();
    } else if (std::fabs(vx_) >= kMinGlideSpeed || std::fabs(vy_) >= kMinGlideSpeed) {
      motion_ = Motion::Glide;
      startAnimating();
    } else {
      vx_ = vy_ = 0;
    }
    // Sent after the motion is set up, so a scrollToPosition made by the listener replaces the
    // glide or spring back instead of being overwritten by it.
    ScrollEvent ev;
    ev.phase = "ended";
    ev.x = e.x;
    ev.y = e.y;
    ev.xStart = touchX0_;
    ev.yStart = touchY0_;
    emit(std::move(ev));
    return true;
  }
  return false;
}

// The target is not clamped, so code can scroll past the content's end. An omitted coordinate
// keeps its present value.
void ScrollView::scrollToPosition(std::optional<float> tx, std::optional<float> ty, double timeMs,
                                  std::function<void()> onComplete) {
  if (isRemoved()) return;
  stopMotion();
  float toX = tx.value_or(content_->x), toY = ty.value_or(content_->y);
  if (timeMs <= 0) {
    content_->x = toX;
    content_->y = toY;
    updateScrollBar();
    // An immediate move calls back before this function returns.
    if (onComplete) onComplete();
    return;
  }
  motion_ = Motion::Tween;
  fromX_ = content_->x;
  fromY_ = content_->y;
  toX_ = toX;
  toY_ = toY;
  tweenMs_ = timeMs;
  tweenElapsed_ = 0;
  onArrive_ = std::move(onComplete);
  startAnimating();
}

// The callback holds only a weak pointer and its own copy of the key, so it can still unregister
// itself when the view is gone.
void ScrollView::startAnimating() {
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  std::string key = frameKey_;
  events::addEnterFrame(Owner{}, key, [weak, key](const FrameEvent&) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (self && !self->isRemoved()) self->stepFrame(kFrameMs);
    if (!self || self->isRemoved() || !self->isMoving()) events::removeEnterFrame(Owner{}, key);
  });
}

void ScrollView::stepFrame(double frameMs) {
  if (motion_ == Motion::Glide) {
    // A glide keeps the limits of the drag that started it, including any widening done by
    // beginDrag.
    const Limits& l = dragLimits_;
    // At 0.5 units per ms a frame moves about 16.7 units; with friction 0.972 the next frame's
    // speed is 0.486.
    float nx = content_->x + static_cast<float>(vx_ * frameMs);
    float ny = content_->y + static_cast<float>(vy_ * frameMs);
    if (nx > l.maxX || nx < l.minX) {
      emitLimit(nx > l.maxX ? "right" : "left");
      nx = std::clamp(nx, l.minX, l.maxX);
      // Only the axis that met its limit stops; the other may glide on.
      vx_ = 0;
    }
    if (ny > l.maxY || ny < l.minY) {
      emitLimit(ny > l.maxY ? "down" : "up");
      ny = std::clamp(ny, l.minY, l.maxY);
      vy_ = 0;
    }
    if (motion_ != Motion::Glide) return;  // a limit listener scrolled elsewhere
    content_->x = nx;
    content_->y = ny;
    vx_ *= opts_.friction;
    vy_ *= opts_.friction;
    // Both axes must be slow, so a slow one keeps drifting while the other is still fast.
    if (std::fabs(vx_) < kStopGlideSpeed && std::fabs(vy_) < kStopGlideSpeed) stopMotion();
  } else if (motion_ == Motion::Tween) {
    tweenElapsed_ += frameMs;
    double t = std::min(1.0, tweenElapsed_ / tweenMs_);
    float k = static_cast<float>(easing::outQuad(t));
    content_->x = fromX_ + (toX_ - fromX_) * k;
    content_->y = fromY_ + (toY_ - fromY_) * k;
    if (t >= 1) {
      // Sets the exact target, free of rounding from the interpolation.
      content_->x = toX_;
      content_->y = toY_;
      // Taken out before stopMotion, which would clear it, and called last so that it can start
      // another scroll.
      auto done = std::move(onArrive_);
      stopMotion();
      updateScrollBar();
      if (done) done();
      return;
    }
  }
  updateScrollBar();
}

// For a 480-high view over 960 of content the span is 480 and the length 480 × 480 / 960 = 240.
// With the content at -120, f is 0.25 and the bar sits at 0.25 × (480 - 240) = 60.
void ScrollView::updateScrollBar() {
  if (!bar_) return;
  Limits l = limits();
  // One bar serves both directions; it is horizontal only when vertical scrolling alone is locked.
  bool horizontal = lockY_ && !lockX_;
  float span = horizontal ? l.maxX - l.minX : l.maxY - l.minY;
  float view = horizontal ? opts_.width : opts_.height;
  // Content that fits needs no bar, and leaving here keeps the division by span below valid.
  if (span <= 0) {
    bar_->isVisible = false;
    return;
  }
  bar_->isVisible = true;
  float length = std::max(kMinBarLength, view * view / (view + span));
  float pos = horizontal ? content_->x : content_->y;
  float hi = horizontal ? l.maxX : l.maxY;
  // The clamp holds the bar within the view while the content is pulled past a limit.
  float f = std::clamp((hi - pos) / span, 0.0f, 1.0f);
  float at = f * (view - length);
  if (horizontal) {
    bar_->x = at;
    bar_->y = opts_.height - kBarThickness;
    bar_->width = length;
    bar_->height = kBarThickness;
  } else {
    bar_->x = opts_.width - kBarThickness;
    bar_->y = at;
    bar_->width = kBarThickness;
    bar_->height = length;
  }
}

namespace display {
std::shared_ptr<ScrollView> newScrollView(Group* parent, ScrollViewOptions options) {
  auto sv = std::make_shared<ScrollView>();
  (parent ? *parent : stage()).insert(sv);
  // Runs after make_shared has taken ownership, as build's weak pointers require.
  sv->build(std::move(options));
  return sv;
}
}  // namespace display

}  // namespace pf
