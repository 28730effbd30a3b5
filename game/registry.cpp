#include "game/registry.hpp"

#include <memory>

#include "game/global.hpp"
#include "game/global1.hpp"
#include "game/Stage1/Stage1Home.hpp"
#include "game/loading.hpp"
#include "platform/scene.hpp"

namespace game {

void registerScenes() {
  pf::scene::registerScene("loading", [] { return std::make_shared<Loading>(); });
  // Empty until the home scene is built.
  pf::scene::registerScene("Home.Home", [] { return std::make_shared<pf::Scene>(); });
  pf::scene::registerScene("Stage1.Stage1Home", [] { return std::make_shared<Stage1::Stage1Home>(); });
}

void resetGlobal() {
  global::reset();
  G = makeGlobal();
}

}  // namespace game
