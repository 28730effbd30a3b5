#pragma once
// Layout of stage 6's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage6 {

struct Stage6IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(6); }
};

}  // namespace game::Stage6
