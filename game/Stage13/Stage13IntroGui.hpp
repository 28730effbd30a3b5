#pragma once
// Layout of stage 13's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage13 {

struct Stage13IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(13); }
};

}  // namespace game::Stage13
