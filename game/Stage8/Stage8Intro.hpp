#pragma once
// Stage 8's card, "Stage8.Stage8Intro".
#include "game/stageIntro.hpp"

namespace game::Stage8 {

class Stage8Intro : public StageIntro {
 public:
  Stage8Intro();
};

}  // namespace game::Stage8
