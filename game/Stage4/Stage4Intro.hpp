#pragma once
// Stage 4's card, "Stage4.Stage4Intro".
#include "game/stageIntro.hpp"

namespace game::Stage4 {

class Stage4Intro : public StageIntro {
 public:
  Stage4Intro();
};

}  // namespace game::Stage4
