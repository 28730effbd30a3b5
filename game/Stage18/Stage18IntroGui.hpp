#pragma once
// Layout of stage 18's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage18 {

struct Stage18IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(18); }
};

}  // namespace game::Stage18
