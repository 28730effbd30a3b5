#pragma once
// Layout of stage 14's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage14 {

struct Stage14IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(14); }
};

}  // namespace game::Stage14
