#pragma once
// Layout of stage 1's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage1 {

struct Stage1IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(1); }
};

}  // namespace game::Stage1
