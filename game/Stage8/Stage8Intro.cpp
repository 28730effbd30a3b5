#include "game/Stage8/Stage8Intro.hpp"

#include "game/Stage8/Stage8IntroGui.hpp"

namespace game::Stage8 {
namespace {

// A tap on the left, then on the right.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}};
  d.steps = {
      {600, {play(0)}},
      {1400, {hide(0), play(1)}},
      {2200, {hide(1)}},
  };
  return d;
}

}  // namespace

Stage8Intro::Stage8Intro() : StageIntro(8, &Stage8IntroGui::make, demonstration()) {}

}  // namespace game::Stage8
