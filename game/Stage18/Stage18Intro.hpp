#pragma once
// Stage 18's card, "Stage18.Stage18Intro".
#include "game/stageIntro.hpp"

namespace game::Stage18 {

class Stage18Intro : public StageIntro {
 public:
  Stage18Intro();
};

}  // namespace game::Stage18
