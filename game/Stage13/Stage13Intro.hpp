#pragma once
// Stage 13's card, "Stage13.Stage13Intro".
#include "game/stageIntro.hpp"

namespace game::Stage13 {

class Stage13Intro : public StageIntro {
 public:
  Stage13Intro();
};

}  // namespace game::Stage13
