#include "game/Stage16/Stage16Intro.hpp"

#include "game/Stage16/Stage16IntroGui.hpp"

namespace game::Stage16 {
namespace {

// One tap; the finger is shown at rest from the build.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-10, 10, 500, 1}};
  d.shownAtBuild = {0};
  d.steps = {
      {300, {play(0)}},
      {1100, {hide(0)}},
  };
  return d;
}

}  // namespace

Stage16Intro::Stage16Intro() : StageIntro(16, &Stage16IntroGui::make, demonstration()) {}

}  // namespace game::Stage16
