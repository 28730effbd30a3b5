// Input phase: touches through the hit list and touch focus, taps, keys and system events.
#include <cmath>

#include "platform/detail/state.hpp"
#include "platform/log.hpp"

namespace pf {
namespace {

constexpr float kTapRadius = 10;  // a touch that strays further is no tap

// A live focus object is the sole receiver; without one, the hit list is tried in order until a
// handler returns true. The event carries both the current position and the start kept in the
// track.
void deliverTouch(RuntimeState& s, const TouchInput& t, const TouchTrack& track) {
  TouchEvent ev;
  ev.phase = t.phase;
  ev.id = t.id;
  ev.x = t.x;
  ev.y = t.y;
  ev.xStart = track.xStart;
  ev.yStart = track.yStart;
  ev.time = Runtime::current().getTimer();
  if (auto f = track.focus.lock(); f && !f->isRemoved()) {
    // When the focus object has no handler or its owner is held, the event is dropped and does not
    // fall through to objects below.
    if (f->onTouch && !(f->listenerOwner && ownerHeld(s, f->listenerOwner))) {
      ev.target = f;
      auto fn = f->onTouch;
      fn(ev);
    }
    return;
  }
  for (auto& obj : display::hitList(t.x, t.y)) {
    if (obj->isRemoved() || !obj->onTouch) continue;
    if (obj->listenerOwner && ownerHeld(s, obj->listenerOwner)) continue;  // held by a pause
    ev.target = obj;
    // A copy, so that the handler can replace or clear onTouch while it runs.
    auto fn = obj->onTouch;
    if (fn(ev)) return;
    // A handler may have taken the focus: the rest of the list no longer gets this event.
    auto it = s.touches.find(t.id);
    if (it != s.touches.end() && !it->second.focus.expired()) return;
  }
}

void deliverTap(RuntimeState& s, float x, float y) {
  TapEvent ev;
  ev.x = x;
  ev.y = y;
  for (auto& obj : display::hitList(x, y)) {
    if (obj->isRemoved() || !obj->onTap) continue;
    if (obj->listenerOwner && ownerHeld(s, obj->listenerOwner)) continue;
    ev.target = obj;
    auto fn = obj->onTap;
    if (fn(ev)) return;
  }
}

void handleTouch(RuntimeState& s, const TouchInput& t) {
  if (s.scenes.changing) return;  // no touches while scenes fade
  if (!s.multitouch) {
    if (s.primaryTouch == -1 && t.phase == TouchPhase::Began) s.primaryTouch = t.id;
    if (t.id != s.primaryTouch) return;
  }
  bool ends = endsTouch(t.phase);
  auto it = s.touches.find(t.id);
  if (t.phase == TouchPhase::Began || it == s.touches.end()) {
    TouchTrack track;
    track.xStart = t.x;
    track.yStart = t.y;
    it = s.touches.insert_or_assign(t.id, track).first;
  }
  TouchTrack& tr = it->second;
  if (std::fabs(t.x - tr.xStart) > kTapRadius || std::fabs(t.y - tr.yStart) > kTapRadius) tr.moved = true;
  TouchTrack snapshot = tr;
  deliverTouch(s, t, snapshot);
  if (ends) {
    bool tap = t.phase == TouchPhase::Ended && !snapshot.moved;
    std::vector<std::function<void(const TouchEvent&)>> onEnd;
    if (auto done = s.touches.find(t.id); done != s.touches.end()) onEnd = std::move(done->second.onEnd);
    s.touches.erase(t.id);
    if (!onEnd.empty()) {
      TouchEvent ev;
      ev.phase = t.phase;
      ev.id = t.id;
      ev.x = t.x;
      ev.y = t.y;
      ev.xStart = snapshot.xStart;
      ev.yStart = snapshot.yStart;
      ev.time = Runtime::current().getTimer();
      for (auto& fn : onEnd) fn(ev);
    }
    if (!s.multitouch && s.primaryTouch == t.id) s.primaryTouch = -1;
    if (tap) deliverTap(s, t.x, t.y);
  }
}

}  // namespace

void releaseFocusOf(RuntimeState& s, const DisplayObject* obj) {
  // Drops only the focus; the touch goes on, and its next event uses the hit list.
  for (auto& [id, tr] : s.touches)
    if (auto f = tr.focus.lock(); f && f.get() == obj) tr.focus.reset();
}

void dispatchInput(RuntimeState& s, const InputEvent& e) {
  if (auto* t = std::get_if<TouchInput>(&e)) {
    handleTouch(s, *t);
  } else if (auto* k = std::get_if<KeyEvent>(&e)) {
    bool consumed = events::dispatchKey(*k);
    if (!consumed && s.unconsumedKey) s.unconsumedKey(*k);
  } else if (auto* se = std::get_if<SystemEvent>(&e)) {
    if (se->type == "applicationSuspend") suspendClock(s);
    if (se->type == "applicationResume") resumeClock(s);
    events::dispatchSystem(*se);
  }
}

}  // namespace pf
