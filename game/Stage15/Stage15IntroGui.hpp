#pragma once
// Layout of stage 15's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage15 {

struct Stage15IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(15); }
};

}  // namespace game::Stage15
