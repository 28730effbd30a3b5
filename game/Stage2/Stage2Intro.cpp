#include "game/Stage2/Stage2Intro.hpp"

#include "game/Stage2/Stage2IntroGui.hpp"

namespace game::Stage2 {
namespace {

// One endless finger, playing from the build.
introDemo::Demo demonstration() {
  using introDemo::Demo;
  Demo d;
  d.fingers = {{0, 0, 500, 0}};
  d.playAtStart = {0};
  return d;
}

}  // namespace

Stage2Intro::Stage2Intro() : StageIntro(2, &Stage2IntroGui::make, demonstration()) {}

}  // namespace game::Stage2
