#pragma once
// Stage 3's card, "Stage3.Stage3Intro".
#include "game/stageIntro.hpp"

namespace game::Stage3 {

class Stage3Intro : public StageIntro {
 public:
  Stage3Intro();
};

}  // namespace game::Stage3
