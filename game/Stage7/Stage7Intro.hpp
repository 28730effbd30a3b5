#pragma once
// Stage 7's card, "Stage7.Stage7Intro".
#include "game/stageIntro.hpp"

namespace game::Stage7 {

class Stage7Intro : public StageIntro {
 public:
  Stage7Intro();
};

}  // namespace game::Stage7
