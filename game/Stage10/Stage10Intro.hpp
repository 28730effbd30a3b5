#pragma once
// Stage 10's card, "Stage10.Stage10Intro".
#include "game/stageIntro.hpp"

namespace game::Stage10 {

class Stage10Intro : public StageIntro {
 public:
  Stage10Intro();
};

}  // namespace game::Stage10
