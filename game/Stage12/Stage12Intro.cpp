/*
 * Hands the shared StageIntro its stage number, layout maker and a one-finger script that plays at
 * 300 and hides at 1100.
 */
#include "game/Stage12/Stage12Intro.hpp"

#include "game/Stage12/Stage12IntroGui.hpp"

namespace game::Stage12 {
namespace {

// One tap.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{0, 0, 500, 1}};
  d.steps = {
      {300, {play(0)}},
      {1100, {hide(0)}},
  };
  return d;
}

}  // namespace

Stage12Intro::Stage12Intro() : StageIntro(12, &Stage12IntroGui::make, demonstration()) {}

}  // namespace game::Stage12
