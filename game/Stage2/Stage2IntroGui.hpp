#pragma once
// Layout of stage 2's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage2 {

struct Stage2IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(2); }
};

}  // namespace game::Stage2
