/*
 * Answers questions about the owner tree by walking parent links upwards, and applies pause,
 * resume, cancel and release to what hangs below an owner. A pause is stored on the paused owner
 * alone: timers and transitions carry a held flag that rehold() refreshes, while others, such as
 * the network code, ask ownerHeld() when needed. Registered owner hooks extend cancel() and
 * count() to further modules.
 */
#include "platform/owner.hpp"

#include <algorithm>
#include <vector>

#include "platform/detail/state.hpp"
#include "platform/events.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace pf {

bool ownerHeld(const RuntimeState& s, Owner o) {
  // Skips the walk when nothing is paused, so the counter has to stay in step with the paused
  // flags.
  if (s.pausedOwners == 0) return false;
  uint64_t id = o.id;
  // The limit ends the walk even if parent links formed a loop.
  for (int depth = 0; id != 0 && depth < 64; ++depth) {
    auto it = s.owners.find(id);
    if (it == s.owners.end()) return false;
    if (it->second.paused) return true;
    id = it->second.parent;
  }
  return false;
}

bool ownerUnder(const RuntimeState& s, Owner o, Owner root) {
  // An empty root matches nothing, so it cannot sweep up work that has no owner.
  if (!root) return false;
  uint64_t id = o.id;
  for (int depth = 0; id != 0 && depth < 64; ++depth) {
    if (id == root.id) return true;
    auto it = s.owners.find(id);
    if (it == s.owners.end()) return false;
    id = it->second.parent;
  }
  return false;
}

void cancelOwnedTouch(RuntimeState& s, Owner root) {
  std::erase_if(s.ownedTouch, [&](const std::weak_ptr<DisplayObject>& w) {
    auto obj = w.lock();
    // Entries for destroyed objects are dropped in passing; living ones stay listed.
    if (!obj) return true;
    if (!obj->listenerOwner || !ownerUnder(s, obj->listenerOwner, root)) return false;
    obj->onTouch = nullptr;
    obj->onTap = nullptr;
    obj->listenerOwner = {};
    return false;
  });
}

int countOwnedTouch(RuntimeState& s, Owner root) {
  int n = 0;
  for (auto& w : s.ownedTouch)
    if (auto obj = w.lock(); obj && !obj->isRemoved() && obj->listenerOwner &&
                             ownerUnder(s, obj->listenerOwner, root) && (obj->onTouch || obj->onTap))
      ++n;
  return n;
}

namespace owner {
namespace {
void rehold(RuntimeState& s, Owner root) {
  for (auto& [id, t] : s.timers.timers)
    if (ownerUnder(s, t.owner, root)) {
      // Worked out afresh, not simply set: if a parent and its child are both paused, resuming the
      // child leaves its timers held by the parent.
      t.held = ownerHeld(s, t.owner);
      refreshTimer(s, t);
    }
  for (auto& [id, r] : s.transitions.transitions)
    if (ownerUnder(s, r.owner, root)) {
      r.held = ownerHeld(s, r.owner);
      refreshTransition(s, r);
    }
}
}  // namespace

Owner make(Owner parent, std::string label) { return Runtime::current().newOwner(std::move(label), parent); }

Owner parentOf(Owner o) {
  auto& s = rs();
  auto it = s.owners.find(o.id);
  return it == s.owners.end() ? Owner{} : Owner{it->second.parent};
}

std::string label(Owner o) { return Runtime::current().ownerLabel(o); }

void pause(Owner o) {
  auto& s = rs();
  auto it = s.owners.find(o.id);
  // A repeated pause must not raise the counter twice.
  if (it == s.owners.end() || it->second.paused) return;
  it->second.paused = true;
  ++s.pausedOwners;
  rehold(s, o);
}

void resume(Owner o) {
  auto& s = rs();
  auto it = s.owners.find(o.id);
  if (it == s.owners.end() || !it->second.paused) return;
  it->second.paused = false;
  --s.pausedOwners;
  rehold(s, o);
}

void cancel(Owner o) {
  auto& s = rs();
  if (!o) return;
  for (auto& [id, n] : s.owners)
    if (n.paused && ownerUnder(s, Owner{id}, o)) {
      n.paused = false;
      --s.pausedOwners;
    }
  timer::cancelAll(o);
  transition::cancelAll(o);
  events::removeAll(o);
  cancelOwnedTouch(s, o);
  // Iterates over a copy, so a hook that registers another does not disturb the loop.
  auto hooks = s.ownerHooks;
  for (auto& h : hooks)
    if (h.cancel) h.cancel(o);
}

void release(Owner o) {
  if (!o) return;
  // Runs while the tree is whole, since cancelling finds the descendants through their parent
  // links.
  cancel(o);
  auto& s = rs();
  std::vector<uint64_t> tree;  // found before any goes: the walk up needs the parents
  for (const auto& [id, node] : s.owners)
    if (ownerUnder(s, Owner{id}, o)) tree.push_back(id);
  for (uint64_t id : tree) s.owners.erase(id);
}

bool isPaused(Owner o) {
  auto& s = rs();
  auto it = s.owners.find(o.id);
  return it != s.owners.end() && it->second.paused;
}

bool isHeld(Owner o) { return ownerHeld(rs(), o); }
bool isUnder(Owner o, Owner root) { return ownerUnder(rs(), o, root); }

int count(Owner o) {
  auto& s = rs();
  int n = timer::count(o) + transition::count(o) + events::count(o) + countOwnedTouch(s, o);
  for (auto& h : s.ownerHooks)
    if (h.count) n += h.count(o);
  return n;
}

}  // namespace owner
}  // namespace pf
