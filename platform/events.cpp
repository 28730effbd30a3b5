/*
 * Keeps listeners in three lists in the shared runtime state and calls them as frames, keys and
 * system events come in. Each added listener takes a fresh id from that state, and its handle
 * carries the id, so one handle is enough to remove a listener of any kind. Handlers may add or
 * remove listeners while they run, so no dispatch loop walks a live list while calling into it.
 */
#include "platform/events.hpp"

#include <algorithm>

#include "platform/detail/state.hpp"

namespace pf {

void runFrameListeners(RuntimeState& s) {
  FrameEvent ev{s.frame, thirdsToMs(s.now())};
  // Listeners added meanwhile wait for the next frame; removed ones are skipped.
  std::vector<uint64_t> ids;
  ids.reserve(s.events.frame.size());
  for (auto& l : s.events.frame) ids.push_back(l.id);
  for (uint64_t id : ids) {
    // Looked up again by id for each call, since a handler can grow or shrink the vector and so
    // invalidate iterators and positions.
    auto it = std::find_if(s.events.frame.begin(), s.events.frame.end(), [&](auto& l) { return l.id == id; });
    if (it == s.events.frame.end() || ownerHeld(s, it->owner)) continue;
    // Called through a copy: a listener that removes itself would otherwise destroy the function
    // while it is running.
    auto fn = it->fn;
    if (fn) fn(ev);
  }
}

namespace events {

ListenerHandle addEnterFrame(Owner owner, std::string key, std::function<void(const FrameEvent&)> fn) {
  auto& s = rs();
  // On a repeated owner and key the first listener stays, the new fn is dropped and the old handle
  // comes back.
  for (auto& l : s.events.frame)
    if (l.owner == owner && l.key == key) return ListenerHandle{l.id};
  uint64_t id = s.id();
  s.events.frame.push_back({id, owner, std::move(key), std::move(fn)});
  return ListenerHandle{id};
}

void removeEnterFrame(Owner owner, const std::string& key) {
  std::erase_if(rs().events.frame, [&](auto& l) { return l.owner == owner && l.key == key; });
}

void removeEnterFrame(ListenerHandle h) {
  std::erase_if(rs().events.frame, [&](auto& l) { return l.id == h.id; });
}

bool hasEnterFrame(Owner owner, const std::string& key) {
  for (auto& l : rs().events.frame)
    if (l.owner == owner && l.key == key) return true;
  return false;
}

ListenerHandle addKeyListener(Owner owner, std::function<bool(const KeyEvent&)> fn) {
  auto& s = rs();
  uint64_t id = s.id();
  s.events.key.push_back({id, owner, std::move(fn)});
  return ListenerHandle{id};
}

ListenerHandle addSystemListener(Owner owner, std::function<void(const SystemEvent&)> fn) {
  auto& s = rs();
  uint64_t id = s.id();
  s.events.system.push_back({id, owner, std::move(fn)});
  return ListenerHandle{id};
}

void removeListener(ListenerHandle h) {
  auto& e = rs().events;
  std::erase_if(e.frame, [&](auto& l) { return l.id == h.id; });
  std::erase_if(e.key, [&](auto& l) { return l.id == h.id; });
  std::erase_if(e.system, [&](auto& l) { return l.id == h.id; });
}

void removeAll(Owner owner) {
  auto& s = rs();
  auto& e = s.events;
  auto under = [&](auto& l) { return ownerUnder(s, l.owner, owner); };
  std::erase_if(e.frame, under);
  std::erase_if(e.key, under);
  std::erase_if(e.system, under);
}

int count(Owner owner) {
  auto& s = rs();
  auto& e = s.events;
  auto under = [&](auto& l) { return ownerUnder(s, l.owner, owner); };
  auto n = std::count_if(e.frame.begin(), e.frame.end(), under) + std::count_if(e.key.begin(), e.key.end(), under) +
           std::count_if(e.system.begin(), e.system.end(), under);
  return static_cast<int>(n);
}

int countAll() {
  auto& e = rs().events;
  return static_cast<int>(e.frame.size() + e.key.size() + e.system.size());
}

bool dispatchKey(const KeyEvent& ev) {
  // The copy also means that a listener removed during this dispatch still gets this key. All
  // listeners run, even after one has consumed it.
  auto listeners = rs().events.key;  // a listener may add or remove others
  bool consumed = false;
  for (auto& l : listeners)
    if (l.fn && l.fn(ev)) consumed = true;
  return consumed;
}

void dispatchSystem(const SystemEvent& ev) {
  auto listeners = rs().events.system;
  for (auto& l : listeners)
    if (l.fn) l.fn(ev);
}

}  // namespace events
}  // namespace pf
