/*
 * Hands the shared StageIntro its stage number, layout maker and a one-finger script that plays at
 * 300 and hides at 1100.
 */
#include "game/Stage13/Stage13Intro.hpp"

#include "game/Stage13/Stage13IntroGui.hpp"

namespace game::Stage13 {
namespace {

// One tap.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-10, 10, 500, 1}};
  d.steps = {
      {300, {play(0)}},
      {1100, {hide(0)}},
  };
  return d;
}

}  // namespace

Stage13Intro::Stage13Intro() : StageIntro(13, &Stage13IntroGui::make, demonstration()) {}

}  // namespace game::Stage13
