#pragma once
// Stage 5's card, "Stage5.Stage5Intro".
#include "game/stageIntro.hpp"

namespace game::Stage5 {

class Stage5Intro : public StageIntro {
 public:
  Stage5Intro();
};

}  // namespace game::Stage5
