/*
 * Live timers sit in a map by id in the shared runtime state, and runTimers fires the due ones,
 * ordered by due time and then by creation. A handle carries just the id, so calls made with one
 * look the timer up each time and find nothing once it has gone. Pausing by handle and holding by
 * owner meet in refreshTimer, which swaps a due time for remaining time and back.
 */
#include "platform/timer.hpp"

#include <algorithm>

#include "platform/detail/state.hpp"

namespace pf {

void runTimers(RuntimeState& s) {
  const Thirds now = s.now();
  // Timers made while this phase runs wait for the next frame. The list's storage is reused; a phase
  // run from inside a callback would take a fresh one.
  using Due = TimerDue;
  std::vector<Due> due = std::move(s.timers.scratch);
  due.clear();
  // Due timers are listed before any callback runs, since a callback may add or erase entries in
  // the map.
  for (auto& [id, t] : s.timers.timers)
    if (!t.paused && t.due <= now) due.push_back({t.due, t.seq, id});
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const auto& d : due) {
    // An earlier callback may have cancelled or paused this timer, so it is looked up and tested
    // again.
    auto it = s.timers.timers.find(d.id);
    if (it == s.timers.timers.end() || it->second.paused || it->second.due > now) continue;
    TimerRec& t = it->second;
    ++t.fired;
    TimerEvent ev{TimerHandle{d.id}, t.fired, thirdsToMs(now)};
    std::function<void(const TimerEvent&)> fn;
    if (t.iterations > 0 && t.fired >= t.iterations) {
      // On the last firing the timer is erased before its callback runs, so isLive is already
      // false inside it.
      fn = std::move(t.fn);
      s.timers.timers.erase(it);
    } else {
      fn = t.fn;  // the callback may cancel its own timer
      // Counted from this frame, not from the missed due time: a 50 ms delay (150 thirds) set at 0
      // fires at 200, is next due at 350 and fires at 400.
      t.due = now + t.delay;
    }
    if (fn) fn(ev);
  }
  s.timers.scratch = std::move(due);
}

void refreshTimer(RuntimeState& s, TimerRec& t) {
  bool frozen = t.userPaused || t.held;
  // Only a change of state may convert the times; resuming a running timer would otherwise give it
  // a stale remainder. Due at 400 and frozen at 100 leaves 300, so thawing at 1000 makes it due at
  // 1300.
  if (frozen == t.paused) return;
  t.paused = frozen;
  if (frozen) t.remainingWhenPaused = std::max<Thirds>(0, t.due - s.now());
  else t.due = s.now() + t.remainingWhenPaused;
}

namespace timer {

TimerHandle performWithDelay(Owner owner, double delayMs, std::function<void(const TimerEvent&)> fn,
                             int iterations) {
  auto& s = rs();
  TimerRec t;
  t.owner = owner;
  t.delay = msToThirds(delayMs);
  t.due = s.now() + t.delay;
  t.iterations = iterations;
  t.seq = s.nextSeq++;
  t.fn = std::move(fn);
  t.held = ownerHeld(s, owner);  // made under a paused owner: waits for its resume
  refreshTimer(s, t);
  uint64_t id = s.id();
  s.timers.timers.emplace(id, std::move(t));
  return TimerHandle{id};
}

void cancel(TimerHandle h) { rs().timers.timers.erase(h.id); }

void pause(TimerHandle h) {
  auto& s = rs();
  auto it = s.timers.timers.find(h.id);
  if (it == s.timers.timers.end()) return;
  it->second.userPaused = true;
  refreshTimer(s, it->second);
}

void resume(TimerHandle h) {
  auto& s = rs();
  auto it = s.timers.timers.find(h.id);
  if (it == s.timers.timers.end()) return;
  it->second.userPaused = false;
  refreshTimer(s, it->second);
}

bool isLive(TimerHandle h) { return h && rs().timers.timers.count(h.id) > 0; }

bool isPaused(TimerHandle h) {
  auto& s = rs();
  auto it = s.timers.timers.find(h.id);
  return it != s.timers.timers.end() && it->second.paused;
}

double remaining(TimerHandle h) {
  auto& s = rs();
  auto it = s.timers.timers.find(h.id);
  if (it == s.timers.timers.end()) return 0;
  const TimerRec& t = it->second;
  return thirdsToMs(t.paused ? t.remainingWhenPaused : std::max<Thirds>(0, t.due - s.now()));
}

void cancelAll(Owner owner) {
  auto& s = rs();
  std::erase_if(s.timers.timers, [&](const auto& kv) { return ownerUnder(s, kv.second.owner, owner); });
}

// Sets the user pause on timers that exist now; ones made under the owner later are not affected.
void pauseAll(Owner owner) {
  auto& s = rs();
  std::vector<uint64_t> ids;
  for (auto& [id, t] : s.timers.timers)
    if (ownerUnder(s, t.owner, owner)) ids.push_back(id);
  for (auto id : ids) pause(TimerHandle{id});
}

void resumeAll(Owner owner) {
  auto& s = rs();
  std::vector<uint64_t> ids;
  for (auto& [id, t] : s.timers.timers)
    if (ownerUnder(s, t.owner, owner)) ids.push_back(id);
  for (auto id : ids) resume(TimerHandle{id});
}

int count(Owner owner) {
  auto& s = rs();
  int n = 0;
  for (auto& [id, t] : s.timers.timers) n += ownerUnder(s, t.owner, owner);
  return n;
}

int countAll() { return static_cast<int>(rs().timers.timers.size()); }

}  // namespace timer
}  // namespace pf
