#pragma once
// Stage 12's card, "Stage12.Stage12Intro".
#include "game/stageIntro.hpp"

namespace game::Stage12 {

class Stage12Intro : public StageIntro {
 public:
  Stage12Intro();
};

}  // namespace game::Stage12
