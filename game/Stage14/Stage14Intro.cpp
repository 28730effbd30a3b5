#include "game/Stage14/Stage14Intro.hpp"

#include "game/Stage14/Stage14IntroGui.hpp"

namespace game::Stage14 {
namespace {

// One endless finger from the build; the help leaves it as it is.
introDemo::Demo demonstration() {
  using introDemo::Demo;
  Demo d;
  d.fingers = {{0, 0, 500, 0}};
  d.playAtStart = {0};
  d.replayOnHelp = false;
  return d;
}

}  // namespace

Stage14Intro::Stage14Intro() : StageIntro(14, &Stage14IntroGui::make, demonstration()) {}

}  // namespace game::Stage14
