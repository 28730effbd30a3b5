#include "platform/diagnostics.hpp"

#include <algorithm>

#include "platform/detail/state.hpp"

namespace pf::diagnostics {
namespace {

template <class Weak>
long countLive(const std::vector<Weak>& objects) {
  return static_cast<long>(std::count_if(objects.begin(), objects.end(), [](const Weak& w) {
    auto o = w.lock();
    return o && !o->isRemoved();
  }));
}

}  // namespace

long keyAndSystemListeners() { return static_cast<long>(rs().events.key.size() + rs().events.system.size()); }

long liveSprites() {
  return static_cast<long>(std::count_if(rs().sprites.begin(), rs().sprites.end(), [](const auto& p) {
    auto sp = p.sprite.lock();
    return sp && !sp->isRemoved();
  }));
}

long visitedSprites() { return static_cast<long>(rs().sprites.size()); }

long trackedTouches() { return static_cast<long>(rs().touches.size()); }

long ownedTouchObjects() { return countLive(rs().ownedTouch); }

std::vector<std::string> sceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : rs().scenes.scenes) names.push_back(name);
  return names;
}

}  // namespace pf::diagnostics
