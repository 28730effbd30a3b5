#pragma once
// Stage 2's card, "Stage2.Stage2Intro".
#include "game/stageIntro.hpp"

namespace game::Stage2 {

class Stage2Intro : public StageIntro {
 public:
  Stage2Intro();
};

}  // namespace game::Stage2
