#pragma once
// Stage 14's card, "Stage14.Stage14Intro".
#include "game/stageIntro.hpp"

namespace game::Stage14 {

class Stage14Intro : public StageIntro {
 public:
  Stage14Intro();
};

}  // namespace game::Stage14
