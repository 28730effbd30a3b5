#include "game/Stage17/Stage17Intro.hpp"

#include "game/Stage17/Stage17IntroGui.hpp"

namespace game::Stage17 {
namespace {

// A tap on the left, then on the right.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}};
  d.steps = {
      {600, {play(0)}},
      {1300, {hide(0), play(1)}},
      {2200, {hide(1)}},
  };
  d.stepsAtStart = 2;
  return d;
}

}  // namespace

Stage17Intro::Stage17Intro() : StageIntro(17, &Stage17IntroGui::make, demonstration()) {}

}  // namespace game::Stage17
