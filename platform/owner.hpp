#pragma once
// Owners form a tree. Every timer, transition, per-frame listener, owned touch listener and network
// request carries one; pausing, resuming or cancelling an owner reaches everything under it and under
// its children. A scene's purge cancels its owner's tree.
//   - pause: timers keep their remaining time, transitions their elapsed time, per-frame and touch
//     listeners are skipped (a touch passes on to what lies below), request completions wait;
//   - resume: each thing runs on unless it is itself paused or another paused owner above holds it;
//   - cancel: everything under the tree goes (completions dropped), and the tree's owners are no longer
//     paused; the owners stay usable, so a cancelled owner takes new work at once.
#include <string>

#include "platform/types.hpp"

namespace pf::owner {

// A child of parent (Owner{} makes a root).
Owner make(Owner parent, std::string label);
Owner parentOf(Owner o);
std::string label(Owner o);
void pause(Owner o);
void resume(Owner o);
void cancel(Owner o);
// Cancels the tree and forgets its owners (their labels go); a released owner reads as an unknown
// root. For owners made per opening of something that closes, so that owners do not pile up.
void release(Owner o);
bool isPaused(Owner o);          // this owner itself
bool isHeld(Owner o);            // this owner or one above it is paused
bool isUnder(Owner o, Owner root);  // o is root or below it
// Live timers, transitions, per-frame listeners, owned touch listeners and requests under the tree.
int count(Owner o);

}  // namespace pf::owner
