#include "game/Stage6/Stage6Intro.hpp"

#include "game/Stage6/Stage6IntroGui.hpp"

namespace game::Stage6 {
namespace {

// A double tap on the left, then one in the middle.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-90, 10, 700, 2}, {-45, 10, 700, 1}};
  d.steps = {
      {300, {play(0)}},
      {1800, {hide(0), play(1)}},
      {2600, {hide(1)}},
  };
  return d;
}

}  // namespace

Stage6Intro::Stage6Intro() : StageIntro(6, &Stage6IntroGui::make, demonstration()) {}

}  // namespace game::Stage6
