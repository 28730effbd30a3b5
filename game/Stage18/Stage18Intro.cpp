/*
 * Hands the shared stage card its number, its layout maker and a scripted one-finger demonstration
 * that is started and later hidden.
 */
#include "game/Stage18/Stage18Intro.hpp"

#include "game/Stage18/Stage18IntroGui.hpp"

namespace game::Stage18 {
namespace {

// One tap.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{0, 10, 700, 1}};
  d.steps = {
      {300, {play(0)}},
      {1100, {hide(0)}},
  };
  return d;
}

}  // namespace

Stage18Intro::Stage18Intro() : StageIntro(18, &Stage18IntroGui::make, demonstration()) {}

}  // namespace game::Stage18
