#pragma once
// Layout of stage 4's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage4 {

struct Stage4IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(4); }
};

}  // namespace game::Stage4
