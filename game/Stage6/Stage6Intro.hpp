#pragma once
// Stage 6's card, "Stage6.Stage6Intro".
#include "game/stageIntro.hpp"

namespace game::Stage6 {

class Stage6Intro : public StageIntro {
 public:
  Stage6Intro();
};

}  // namespace game::Stage6
