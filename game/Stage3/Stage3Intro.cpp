#include "game/Stage3/Stage3Intro.hpp"

#include "game/Stage3/Stage3IntroGui.hpp"

namespace game::Stage3 {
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

Stage3Intro::Stage3Intro() : StageIntro(3, &Stage3IntroGui::make, demonstration()) {}

}  // namespace game::Stage3
