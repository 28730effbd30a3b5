#pragma once
// Stand-ins for the play scenes not built yet: "StageN.StageNHome" shows the stage's background and a
// home button, and logs one line when it is built. A stage that registers its own play scene in
// registerScenes() (before registerPlaceholders runs) simply takes the place of its stand-in.
#include "platform/scene.hpp"

namespace game::stagePlaceholder {

class PlayPlaceholder : public pf::Scene {
 public:
  explicit PlayPlaceholder(int stage) : stage_(stage) {}
  void create(pf::SceneEvent&) override;
  void enter(pf::SceneEvent&) override;
  int stage() const { return stage_; }

 private:
  int stage_;
};

// Registers a stand-in for every "StageN.StageNHome" (N = 1 to 18) that has no scene yet.
void registerPlaceholders();

}  // namespace game::stagePlaceholder
