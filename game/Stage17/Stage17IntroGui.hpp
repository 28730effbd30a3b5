#pragma once
// Layout of stage 17's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage17 {

struct Stage17IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(17); }
};

}  // namespace game::Stage17
