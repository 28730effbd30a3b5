/*
 * Sets up stage 4's card with a demonstration in which two fingers start together at 600 and leave
 * one by one, at 1400 and 2200.
 */
#include "game/Stage4/Stage4Intro.hpp"

#include "game/Stage4/Stage4IntroGui.hpp"

namespace game::Stage4 {
namespace {

// Two fingers tapping together.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-90, 10, 700, 2}, {-45, 10, 700, 1}};
  d.steps = {
      {600, {play(0), play(1)}},
      {1400, {hide(1)}},
      {2200, {hide(0)}},
  };
  return d;
}

}  // namespace

Stage4Intro::Stage4Intro() : StageIntro(4, &Stage4IntroGui::make, demonstration()) {}

}  // namespace game::Stage4
