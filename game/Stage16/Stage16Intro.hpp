#pragma once
// Stage 16's card, "Stage16.Stage16Intro".
#include "game/stageIntro.hpp"

namespace game::Stage16 {

class Stage16Intro : public StageIntro {
 public:
  Stage16Intro();
};

}  // namespace game::Stage16
