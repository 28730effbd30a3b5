#pragma once
// Stage 17's card, "Stage17.Stage17Intro".
#include "game/stageIntro.hpp"

namespace game::Stage17 {

class Stage17Intro : public StageIntro {
 public:
  Stage17Intro();
};

}  // namespace game::Stage17
