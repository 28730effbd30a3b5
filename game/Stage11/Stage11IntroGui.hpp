#pragma once
// Layout of stage 11's card.
#include "game/stageIntroGui.hpp"

namespace game::Stage11 {

struct Stage11IntroGui {
  static StageIntroGui make() { return StageIntroGui::make(11); }
};

}  // namespace game::Stage11
