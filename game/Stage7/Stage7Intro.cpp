#include "game/Stage7/Stage7Intro.hpp"

#include "game/Stage7/Stage7IntroGui.hpp"

namespace game::Stage7 {
namespace {

// A tap on the left, then on the right.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}};
  d.steps = {
      {300, {play(0)}},
      {1100, {hide(0), play(1)}},
      {1900, {hide(1)}},
  };
  return d;
}

}  // namespace

Stage7Intro::Stage7Intro() : StageIntro(7, &Stage7IntroGui::make, demonstration()) {}

}  // namespace game::Stage7
