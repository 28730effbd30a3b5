#pragma once
// Layout of stage 7's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage7 {

struct Stage7IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(7); }
};

}  // namespace game::Stage7
