#pragma once
// Stage 11's card, "Stage11.Stage11Intro".
#include "game/stageIntro.hpp"

namespace game::Stage11 {

class Stage11Intro : public StageIntro {
 public:
  Stage11Intro();
};

}  // namespace game::Stage11
