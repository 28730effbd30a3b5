#include "game/Stage5/Stage5Intro.hpp"

#include "game/Stage5/Stage5IntroGui.hpp"

namespace game::Stage5 {
namespace {

// Two taps, then the picture turns and a double tap.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}, {-90, 10, 700, 2}};
  d.steps = {
      {300, {play(0)}},
      {1100, {hide(0), play(1)}},
      {1900, {hide(1), conceal("intro1"), show("intro2"), play(2)}},
      {3400, {hide(2)}},
  };
  d.reset = {show("intro1"), conceal("intro2")};
  return d;
}

}  // namespace

Stage5Intro::Stage5Intro() : StageIntro(5, &Stage5IntroGui::make, demonstration()) {}

}  // namespace game::Stage5
