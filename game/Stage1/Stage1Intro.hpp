#pragma once
// Stage 1's card, "Stage1.Stage1Intro".
#include "game/stageIntro.hpp"

namespace game::Stage1 {

class Stage1Intro : public StageIntro {
 public:
  Stage1Intro();
};

}  // namespace game::Stage1
