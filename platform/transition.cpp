/*
 * Moves display properties from one value to another over frame time. The to and from calls both
 * go through make, which stores a record by id in the shared runtime state; runTransitions then
 * advances the records, reading start values on the first frame after the delay and erasing a
 * record when it ends. Pausing shifts a record's start time in refreshTransition, so progress can
 * be worked out from the clock alone.
 */
#include "platform/transition.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/detail/state.hpp"

namespace pf {

namespace easing {
double linear(double t) { return t; }
// Overshoots before settling: t = 0.15 gives about 1.35. The ends are pinned because the formula
// gives about 1.0005 at t = 1.
double outElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const double period = 0.3;
  const double s = period / 4;  // amplitude 1
  return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2 * std::numbers::pi) / period) + 1.0;
}
double inQuad(double t) { return t * t; }
double outQuad(double t) { return -t * (t - 2); }
double inOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
}  // namespace easing

namespace {

void addProp(TransitionRec& r, float DisplayObject::* m, const std::optional<float>& v) {
  if (v) r.props.push_back({m, 0, *v});
}

// Runs when the delay is over, so changes made to the object meanwhile count. For from() with x =
// 50 on an object at 10, the object jumps to 50 here and then travels back to 10.
void captureStart(TransitionRec& r, DisplayObject& obj) {
  for (auto& p : r.props) {
    float current = obj.*p.member;
    if (r.reverse) {
      // from(): start at the given value, end at the value the object had.
      p.from = p.to;
      p.to = current;
      obj.*p.member = p.from;
    } else {
      p.from = current;
    }
  }
}

TransitionHandle make(Owner owner, const std::shared_ptr<DisplayObject>& target, TweenParams params, bool rev) {
  if (!target || target->isRemoved()) return {};
  auto& s = rs();
  TransitionRec r;
  r.owner = owner;
  r.target = target;
  // The raw address serves for comparison only; the object itself is reached by locking target.
  r.targetKey = target.get();
  r.reverse = rev;
  r.start = s.now() + msToThirds(params.delay);
  r.duration = params.time <= 0 ? 0 : msToThirds(params.time);
  addProp(r, &DisplayObject::x, params.x);
  addProp(r, &DisplayObject::y, params.y);
  addProp(r, &DisplayObject::xScale, params.xScale);
  addProp(r, &DisplayObject::yScale, params.yScale);
  addProp(r, &DisplayObject::rotation, params.rotation);
  addProp(r, &DisplayObject::alpha, params.alpha);
  addProp(r, &DisplayObject::width, params.width);
  addProp(r, &DisplayObject::height, params.height);
  // runTransitions calls the easing without a null check, so a null one is replaced here.
  if (!params.ease) params.ease = easing::linear;
  r.params = std::move(params);
  r.held = ownerHeld(s, owner);  // made under a paused owner: waits for its resume
  refreshTransition(s, r);
  uint64_t id = s.id();
  s.transitions.transitions.emplace(id, std::move(r));
  return TransitionHandle{id};
}

}  // namespace

// The elapsed time is negative during the delay, which keeps the rest of the delay too: with start
// at 300, pausing at 100 stores -200, and resuming at 1000 moves start to 1200.
void refreshTransition(RuntimeState& s, TransitionRec& r) {
  bool frozen = r.userPaused || r.held;
  if (frozen == r.paused) return;
  r.paused = frozen;
  if (frozen) r.pausedElapsed = s.now() - r.start;
  else r.start = s.now() - r.pausedElapsed;
}

void runTransitions(RuntimeState& s) {
  const Thirds now = s.now();
  std::vector<uint64_t> ids = std::move(s.transitions.scratch);  // storage reused between frames
  ids.clear();
  ids.reserve(s.transitions.transitions.size());
  for (auto& [id, r] : s.transitions.transitions) ids.push_back(id);
  // Walks a list of ids because callbacks may add or erase records; a transition they create waits
  // for the next run.
  for (uint64_t id : ids) {
    auto it = s.transitions.transitions.find(id);
    if (it == s.transitions.transitions.end()) continue;
    TransitionRec* r = &it->second;
    if (r->paused || now < r->start) continue;
    auto obj = r->target.lock();
    if (!obj || obj->isRemoved()) {
      s.transitions.transitions.erase(it);
      continue;
    }
    if (!r->started) {
      // Set before onStart runs: if that pauses the transition, resuming must not capture again,
      // which would swap the two ends of a from().
      r->started = true;
      captureStart(*r, *obj);
      if (r->params.onStart) {
        // Called through a copy, since onStart may cancel the transition and destroy the stored
        // function while it runs.
        auto onStart = r->params.onStart;
        onStart(obj);
        it = s.transitions.transitions.find(id);  // onStart may cancel or pause it
        if (it == s.transitions.transitions.end()) continue;
        r = &it->second;
        if (r->paused || obj->isRemoved()) continue;
      }
    }
    // A 500 ms duration is 1500 thirds, so 300 thirds after start t is 0.2. A zero duration goes
    // straight to 1 and avoids the division.
    double t = r->duration <= 0 ? 1.0 : std::min(1.0, double(now - r->start) / double(r->duration));
    double e = t >= 1.0 ? 1.0 : r->params.ease(t);
    for (auto& p : r->props) obj.get()->*p.member = static_cast<float>(p.from + (p.to - p.from) * e);
    if (t >= 1.0) {
      // The record is erased before onComplete runs, so the callback sees this transition as
      // finished and may start another on the same object.
      auto onComplete = std::move(r->params.onComplete);
      s.transitions.transitions.erase(it);
      if (onComplete) onComplete(obj);
    }
  }
  s.transitions.scratch = std::move(ids);
}

namespace transition {

TransitionHandle to(Owner owner, const std::shared_ptr<DisplayObject>& target, TweenParams params) {
  return make(owner, target, std::move(params), false);
}
TransitionHandle from(Owner owner, const std::shared_ptr<DisplayObject>& target, TweenParams params) {
  return make(owner, target, std::move(params), true);
}

void cancel(TransitionHandle h) { rs().transitions.transitions.erase(h.id); }

void pause(TransitionHandle h) {
  auto& s = rs();
  auto it = s.transitions.transitions.find(h.id);
  if (it == s.transitions.transitions.end()) return;
  it->second.userPaused = true;
  refreshTransition(s, it->second);
}

void resume(TransitionHandle h) {
  auto& s = rs();
  auto it = s.transitions.transitions.find(h.id);
  if (it == s.transitions.transitions.end()) return;
  it->second.userPaused = false;
  refreshTransition(s, it->second);
}

bool isLive(TransitionHandle h) { return h && rs().transitions.transitions.count(h.id) > 0; }

// During the delay elapsed is negative and counts as 0, so the full duration is returned.
double remaining(TransitionHandle h) {
  auto& s = rs();
  auto it = s.transitions.transitions.find(h.id);
  if (it == s.transitions.transitions.end()) return 0;
  const auto& r = it->second;
  Thirds elapsed = r.paused ? r.pausedElapsed : s.now() - r.start;
  return thirdsToMs(std::clamp<Thirds>(r.duration - std::max<Thirds>(0, elapsed), 0, r.duration));
}

// Erases records without running their callbacks; targets stay at the values last written.
void cancelAll(Owner owner) {
  auto& s = rs();
  std::erase_if(s.transitions.transitions, [&](const auto& kv) { return ownerUnder(s, kv.second.owner, owner); });
}
void pauseAll(Owner owner) {
  auto& s = rs();
  std::vector<uint64_t> ids;
  for (auto& [id, r] : s.transitions.transitions)
    if (ownerUnder(s, r.owner, owner)) ids.push_back(id);
  for (auto id : ids) pause(TransitionHandle{id});
}
void resumeAll(Owner owner) {
  auto& s = rs();
  std::vector<uint64_t> ids;
  for (auto& [id, r] : s.transitions.transitions)
    if (ownerUnder(s, r.owner, owner)) ids.push_back(id);
  for (auto id : ids) resume(TransitionHandle{id});
}
// Compares addresses without dereferencing target, and does nothing when no Runtime exists.
void cancelFor(const DisplayObject* target) {
  if (!Runtime::exists()) return;
  std::erase_if(rs().transitions.transitions, [&](const auto& kv) { return kv.second.targetKey == target; });
}
int count(Owner owner) {
  auto& s = rs();
  int n = 0;
  for (auto& [id, r] : s.transitions.transitions) n += ownerUnder(s, r.owner, owner);
  return n;
}
int countFor(const DisplayObject* target) {
  int n = 0;
  for (auto& [id, r] : rs().transitions.transitions) n += r.targetKey == target;
  return n;
}
int countAll() { return static_cast<int>(rs().transitions.transitions.size()); }

}  // namespace transition
}  // namespace pf
