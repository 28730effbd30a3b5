#pragma once
// Stage 9's card, "Stage9.Stage9Intro".
#include "game/stageIntro.hpp"

namespace game::Stage9 {

class Stage9Intro : public StageIntro {
 public:
  Stage9Intro();
};

}  // namespace game::Stage9
