#include "game/registry.hpp"

#include <memory>

#include "game/Home/Home.hpp"
#include "game/global.hpp"
#include "game/global1.hpp"
#include "game/loading.hpp"
#include "game/sceneNames.hpp"
#include "game/stageIntro.hpp"
#include "game/stages.hpp"
#include "platform/scene.hpp"

namespace game {

void registerScenes() {
  pf::scene::registerScene(scenes::kLoading, [] { return std::make_shared<Loading>(); });
  pf::scene::registerScene(scenes::kHome, [] { return std::make_shared<Home::Home>(); });
  for (const StageDescriptor& d : stageTable()) {
    const int n = d.facts.stage;
    pf::scene::registerScene(scenes::stageIntro(n), [n] { return std::make_shared<StageIntro>(n); });
    pf::scene::registerScene(scenes::stageHome(n), d.makeHome);
  }
}

// Code holding a pointer or reference into G's strings or lists must fetch it again after this
// call, because the assignment replaces their contents.
void resetGlobal() {
  // Runs ahead of makeGlobal, so anything makeGlobal reads from this module is already back at its
  // reset state.
  global::reset();
  // Assigning a whole new value leaves no field behind from the earlier run, and that holds for
  // fields added to G later.
  G = makeGlobal();
}

}  // namespace game
