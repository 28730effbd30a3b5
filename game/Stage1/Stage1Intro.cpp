#include "game/Stage1/Stage1Intro.hpp"

#include "game/Stage1/Stage1IntroGui.hpp"

namespace game::Stage1 {
namespace {

// One finger, played once at once; every help plays it again.
introDemo::Demo demonstration() {
  using introDemo::Demo;
  Demo d;
  d.fingers = {{0, 0, 500, 1}};
  d.playAtStart = {0};
  return d;
}

}  // namespace

Stage1Intro::Stage1Intro() : StageIntro(1, &Stage1IntroGui::make, demonstration()) {}

}  // namespace game::Stage1
