#pragma once
// Layout of stage 10's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage10 {

struct Stage10IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(10); }
};

}  // namespace game::Stage10
