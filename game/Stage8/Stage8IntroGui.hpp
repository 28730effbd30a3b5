#pragma once
// Layout of stage 8's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage8 {

struct Stage8IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(8); }
};

}  // namespace game::Stage8
