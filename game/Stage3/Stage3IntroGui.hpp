#pragma once
// Layout of stage 3's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage3 {

struct Stage3IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(3); }
};

}  // namespace game::Stage3
