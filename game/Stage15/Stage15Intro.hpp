#pragma once
// Stage 15's card, "Stage15.Stage15Intro".
#include "game/stageIntro.hpp"

namespace game::Stage15 {

class Stage15Intro : public StageIntro {
 public:
  Stage15Intro();
};

}  // namespace game::Stage15
