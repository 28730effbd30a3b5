#pragma once
// Layout of stage 9's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage9 {

struct Stage9IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(9); }
};

}  // namespace game::Stage9
