#pragma once
// Layout of stage 12's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage12 {

struct Stage12IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(12); }
};

}  // namespace game::Stage12
