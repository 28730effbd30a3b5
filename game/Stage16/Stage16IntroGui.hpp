#pragma once
// Layout of stage 16's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage16 {

struct Stage16IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(16); }
};

}  // namespace game::Stage16
