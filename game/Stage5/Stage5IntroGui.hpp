#pragma once
// Layout of stage 5's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage5 {

struct Stage5IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(5); }
};

}  // namespace game::Stage5
