#include "game/Stage10/Stage10Intro.hpp"

#include "game/Stage10/Stage10IntroGui.hpp"

namespace game::Stage10 {
namespace {

// The finger taps the horn while the dog lies, sits up and stands.
introDemo::Demo demonstration() {
  using namespace introDemo;
  Demo d;
  d.fingers = {{0, 0, 700, 2, 0.5f}};
  d.steps = {
      {300, {play(0)}},
      {1000, {conceal("dogLie"), show("dogSit")}},
      {1700, {conceal("dogSit"), show("dogStand"), hide(0)}},
  };
  d.reset = {show("dogLie"), conceal("dogSit"), conceal("dogStand")};
  return d;
}

}  // namespace

Stage10Intro::Stage10Intro() : StageIntro(10, &Stage10IntroGui::make, demonstration()) {}

}  // namespace game::Stage10
