#include "game/Stage11/Stage11Intro.hpp"

#include "game/Stage11/Stage11IntroGui.hpp"

namespace game::Stage11 {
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

Stage11Intro::Stage11Intro() : StageIntro(11, &Stage11IntroGui::make, demonstration()) {}

}  // namespace game::Stage11
