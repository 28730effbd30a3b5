/*
 * Supplies the shared stage card with stage number 9, its layout maker and a short finger
 * demonstration; StageIntro does the rest.
 */
#include "game/Stage9/Stage9Intro.hpp"

#include "game/Stage9/Stage9IntroGui.hpp"

namespace game::Stage9 {
namespace {

// One tap below the picture.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{0, 10, 700, 1}};
  d.steps = {
      {600, {play(0)}},
      {1400, {hide(0)}},
  };
  return d;
}

}  // namespace

Stage9Intro::Stage9Intro() : StageIntro(9, &Stage9IntroGui::make, demonstration()) {}

}  // namespace game::Stage9
