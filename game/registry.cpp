#include "game/registry.hpp"

#include <memory>

#include "game/global.hpp"
#include "game/global1.hpp"
#include "platform/scene.hpp"

namespace game {

void registerScenes() {
  // Empty until the home scene is built.
  pf::scene::registerScene("Home.Home", [] { return std::make_shared<pf::Scene>(); });
}

void resetGlobal() {
  global::reset();
  G = makeGlobal();
}

}  // namespace game
