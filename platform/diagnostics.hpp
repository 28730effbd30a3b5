#pragma once
// What the current runtime holds, counted for the tools that watch it (the monkey's leak checks, the
// benchmarks): read-only, no handle into the runtime's own state.
#include <string>
#include <vector>

namespace pf::diagnostics {

// Key and system-event listeners (runtime-wide, outside the per-frame and touch listeners).
long keyAndSystemListeners();
// Playing sprites not yet removed.
long liveSprites();
// Sprites on the per-frame list: those playing at the last frame and those started since (a sprite
// leaves it at the first frame after it stops or is removed).
long visitedSprites();
// Touches being tracked.
long trackedTouches();
// Objects not yet removed whose touch listeners carry an owner.
long ownedTouchObjects();
// The registered scene names, in name order.
std::vector<std::string> sceneNames();

}  // namespace pf::diagnostics
