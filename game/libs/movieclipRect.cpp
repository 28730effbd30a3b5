/*
 * Plays a stack of images as an animation by keeping at most one of them visible and moving that
 * choice along on a repeating one-second timer. The public calls set range, direction and pass
 * count in the shared fields, show a frame, and start or cancel the timer; step does the work of
 * each tick. current_ and shown_ count from 1 while frames_ and labels_ are indexed from 0, so
 * lookups subtract one. The timer and touch callbacks hold the animation weakly, so neither keeps
 * it alive.
 */
#include "game/libs/movieclipRect.hpp"

#include <algorithm>
#include <sstream>

#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/timer.hpp"

namespace game::libs::movieclipRect {

Anim::~Anim() {
  if (pf::Runtime::exists()) pf::timer::cancel(timer_);
}

bool Anim::isPlaying() const { return pf::timer::isLive(timer_); }

// shown_ is 0 while no frame is visible, so the range test makes a call before the first show do
// nothing.
void Anim::hideShown() {
  if (shown_ >= 1 && shown_ <= totalFrames()) frames_[shown_ - 1]->isVisible = false;
  shown_ = 0;
}

// The index is not checked here: callers must pass 1 to N. Hiding comes first so that showing the
// same frame again leaves it visible.
void Anim::show(int frame) {
  hideShown();
  current_ = frame;
  frames_[frame - 1]->isVisible = true;
  shown_ = frame;
}

void Anim::cancelTimer() {
  pf::timer::cancel(timer_);
  timer_ = {};
}

void Anim::startTimer() {
  // Two live timers would step twice a second, so a running one is kept.
  if (pf::timer::isLive(timer_)) return;
  std::weak_ptr<Anim> weak = std::static_pointer_cast<Anim>(shared_from_this());
  timer_ = pf::timer::performWithDelay(
      owner_, 1000,
      [weak](const pf::TimerEvent& e) {
        auto self = weak.lock();
        // The animation may be gone when a tick arrives, so the timer is cancelled through the
        // event and not through timer_.
        if (!self || self->isRemoved()) {
          pf::timer::cancel(e.source);
          return;
        }
        self->step();
      },
      0);
}

void Anim::step() {
  const int n = totalFrames();
  hideShown();
  current_ += forward_ ? 1 : -1;
  // With start_ 2 and end_ 4 going forward, frames 2, 3 and 4 are shown, then current_ becomes 5
  // and the pass is done. A range may also wrap: from 4 to 2 of 5 frames runs 4, 5, 1, 2.
  const bool passDone = forward_ ? current_ == end_ + 1 : current_ == end_ - 1;
  if (passDone) {
    // passes_ grows only for a counted run. With loop_ 2 the first completed pass goes back to
    // start_ and the second stops on end_. The test is for equality, so a passes_ already at loop_
    // moves beyond it and no longer ends the run.
    if (loop_ > 0 && ++passes_ == loop_) {
      show(end_);
      cancelTimer();
      // Removal comes last; the timer callback's shared pointer keeps the object alive until this
      // returns.
      if (removeAtEnd_) removeSelf();
      return;
    }
    show(start_);
  } else if (current_ > n) {
    show(1);
  } else if (current_ < 1) {
    show(n);
  } else {
    show(current_);
  }
}

void Anim::begin(const std::optional<PlayOptions>& options, bool forward) {
  const int n = totalFrames();
  if (n == 0) return;
  cancelTimer();
  auto defaults = [&] {
    start_ = forward ? 1 : n;
    end_ = forward ? n : 1;
    loop_ = 0;
    removeAtEnd_ = false;
    passes_ = 0;
  };
  if (options) {
    defaults();
    // A number outside 1 to N falls back to the direction's own end: with 5 frames, a start of 9
    // becomes 1 going forward and 5 in reverse.
    if (options->startFrame) start_ = *options->startFrame < 1 || *options->startFrame > n ? (forward ? 1 : n)
                                                                                            : *options->startFrame;
    if (options->endFrame) end_ = *options->endFrame < 1 || *options->endFrame > n ? (forward ? n : 1)
                                                                                  : *options->endFrame;
    // A negative count becomes 0, which means endless.
    if (options->loop) loop_ = std::max(0, *options->loop);
    if (options->remove && *options->remove) removeAtEnd_ = true;
    settingsInForce_ = true;
  } else if (!settingsInForce_) {
    // Nothing is marked as in force here, so a plain reverse after a plain play gets its own
    // range, N down to 1.
    defaults();
  }
  // With settings in force and no options the earlier range, count and passes stay: a counted run that
  // has ended plays on endlessly when played again.
  show(start_);
  forward_ = forward;
  startTimer();
}

void Anim::play(const std::optional<PlayOptions>& options) { begin(options, true); }
void Anim::reverse(const std::optional<PlayOptions>& options) { begin(options, false); }

void Anim::nextFrame() {
  const int n = totalFrames();
  if (n == 0) return;
  cancelTimer();
  // Stepping by hand drops the earlier options, so the next play without options covers all frames
  // again; stop and jump keep them.
  settingsInForce_ = false;
  // On frame 5 of 5 the remainder is 0 and frame 1 follows; on frame 2 it is 2 and frame 3
  // follows.
  show(current_ % n + 1);
}

void Anim::previousFrame() {
  const int n = totalFrames();
  if (n == 0) return;
  cancelTimer();
  settingsInForce_ = false;
  show(current_ <= 1 ? n : current_ - 1);
}

void Anim::stop() { cancelTimer(); }

// Returns false for a number out of range or an unknown label, and then a running playback goes on
// undisturbed.
bool Anim::jump(const FrameRef& frame) {
  const int n = totalFrames();
  if (const int* k = std::get_if<int>(&frame)) {
    if (*k < 1 || *k > n) return false;
    cancelTimer();
    show(*k);
    return true;
  }
  const auto& label = std::get<std::string>(frame);
  bool found = false;
  // The search does not end at the first match. If separate setLabels calls gave one label to
  // frames 1 and 3, frame 3 stays shown.
  for (int i = 1; i <= n; ++i) {
    if (labels_[i - 1] && *labels_[i - 1] == label) {
      cancelTimer();
      show(i);
      found = true;
    }
  }
  return found;
}

void Anim::stopAtFrame(const FrameRef& frame) { jump(frame); }

// Only the direction is set; the range and the pass count stay as they were. Before any play they
// are the whole animation, endlessly.
void Anim::playAtFrame(const FrameRef& frame) {
  if (!jump(frame)) return;
  forward_ = true;
  startTimer();
}

// A frame holds one label, so of two names for one number the one later in the map's order stays.
void Anim::setLabels(const std::map<std::string, int>& labels) {
  for (const auto& [text, k] : labels)
    if (k >= 1 && k <= totalFrames()) labels_[k - 1] = text;
}

void Anim::setDrag(const std::optional<DragOptions>& options) {
  if (!options) return;
  if (!options->drag) {
    // The callbacks in drag_ are kept, so they work again when dragging is next turned on without
    // new ones.
    onTouch = nullptr;
    drag_.bounds.reset();
    drag_.drag = false;
    return;
  }
  drag_.drag = true;
  drag_.limitX = options->limitX;
  drag_.limitY = options->limitY;
  drag_.transpose = options->transpose;
  drag_.bounds = options->bounds;
  if (options->onPress) drag_.onPress = options->onPress;
  if (options->onDrag) drag_.onDrag = options->onDrag;
  if (options->onRelease) drag_.onRelease = options->onRelease;
  std::weak_ptr<Anim> weak = std::static_pointer_cast<Anim>(shared_from_this());
  onTouch = [weak](const pf::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->onDragTouch(e) : false;
  };
}

bool Anim::onDragTouch(const pf::TouchEvent& e) {
  auto self = shared_from_this();
  pf::Point f{e.x, e.y}, f0{e.xStart, e.yStart};
  // x and y are measured in the parent, so the touch is converted to its coordinates first.
  if (parent()) {
    f = parent()->contentToLocal(e.x, e.y);
    f0 = parent()->contentToLocal(e.xStart, e.yStart);
  }
  if (e.phase == pf::TouchPhase::Began) {
    pf::display::setFocus(self, e.id);
    // The grab offset stops the picture from jumping to the finger: pressed at 110 with x at 100
    // it is 10, and a move to 150 puts x at 140.
    grabX_ = f.x - x;
    grabY_ = f.y - y;
    // The callback is copied before the call, so it may replace itself through setDrag while it
    // runs.
    if (auto fn = drag_.onPress) fn(e);
  } else if (e.phase == pf::TouchPhase::Moved) {
    if (drag_.transpose) {
      if (!drag_.limitX) x = grabX_ - (f0.y - f.y);
      if (!drag_.limitY) y = grabY_ + (f0.x - f.x);
    } else {
      const auto& b = drag_.bounds;
      // A left of 20 and a width of 100 keep x within 20 to 120. Width and height must not be
      // negative, as std::clamp needs its lower limit first.
      if (!drag_.limitX) x = b ? std::clamp(f.x - grabX_, (*b)[0], (*b)[0] + (*b)[2]) : f.x - grabX_;
      if (!drag_.limitY) y = b ? std::clamp(f.y - grabY_, (*b)[1], (*b)[1] + (*b)[3]) : f.y - grabY_;
      std::ostringstream line;
      line << "g " << x << " " << y << " " << e.x << " " << e.y;
      pf::log(line.str());
    }
    if (auto fn = drag_.onDrag) fn(e);
  } else if (e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled) {
    // A cancelled touch lets go as a lift does.
    pf::display::setFocus(nullptr, e.id);
    if (auto fn = drag_.onRelease) fn(e);
  }
  return true;
}

std::shared_ptr<Anim> newAnim(const std::vector<FrameDesc>& frames, pf::Owner owner) {
  auto a = std::make_shared<Anim>();
  a->owner_ = owner;
  for (const auto& f : frames) {
    auto img = pf::display::newImage(a.get(), f.fn, f.w, f.h);
    img->isVisible = false;
    a->frames_.push_back(img);
    // One empty label per frame keeps both vectors at the same length and index.
    a->labels_.emplace_back();
  }
  a->end_ = std::max(1, a->totalFrames());
  return a;
}

}  // namespace game::libs::movieclipRect
