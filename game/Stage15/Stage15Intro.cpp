#include "game/Stage15/Stage15Intro.hpp"

#include "game/Stage15/Stage15IntroGui.hpp"

namespace game::Stage15 {
namespace {

// A tap that turns the picture, then a tap on the right.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{-60, 10, 700, 1}, {0, 10, 700, 1}};
  d.steps = {
      {600, {play(0)}},
      {1300, {conceal("intro1"), show("intro2"), hide(0), play(1)}},
      {2100, {hide(1)}},
  };
  d.stepsAtStart = 2;
  d.reset = {show("intro1"), conceal("intro2")};
  return d;
}

}  // namespace

Stage15Intro::Stage15Intro() : StageIntro(15, &Stage15IntroGui::make, demonstration()) {}

}  // namespace game::Stage15
