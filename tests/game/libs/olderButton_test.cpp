/*
 * Sends scripted touches to the button made by game::libs::ui::newButton and checks what sets it
 * apart: no waiting time between taps, no shrink or spring, and no light. Each test fills in its
 * callbacks, builds the button through the fixture and steps one frame after each touch so that it
 * is handled. Callbacks write to one shared list, which shows their order.
 */
#include "game/libs/ui.hpp"

#include <string>
#include <vector>

#include "platform/transition.hpp"
#include "support/headless_fixture.hpp"

namespace {

class OlderButton : public HeadlessTest {
 protected:
  // The caller sets the callbacks, and this adds pictures, sizes and place. The button is centred
  // on 160, 200, where the tests press.
  std::shared_ptr<game::ui::Button> make(game::ui::ButtonOptions o) {
    o.defaultSrc = "Images/gui/btn.png";
    o.defaultX = 80;
    o.defaultY = 50;
    o.overSrc = "Images/gui/btn.png";
    o.overX = 80;
    o.overY = 50;
    o.overScale = 0.86f;
    o.x = 160;
    o.y = 200;
    auto b = game::libs::ui::newButton(std::move(o));
    pf::display::stage().insert(b);
    return b;
  }
  std::vector<std::string> calls;
};

TEST_F(OlderButton, TwoTapsATenthOfASecondApartBothActDuringTheLift) {
  game::ui::ButtonOptions o;
  o.onRelease = [&](const pf::TouchEvent&) { calls.push_back("release"); };
  auto b = make(o);
  // The app's clock is below the 500 ms guard of the other buttons: this one has none.
  pf::headless::touch(1, "began", 160, 200);
  pf::headless::step();
  pf::headless::touch(1, "ended", 160, 200);
  pf::headless::step();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(b->defaultPicture()->xScale, 1);  // no shrink, no spring
  EXPECT_EQ(pf::transition::countAll(), 0);
  // One idle frame puts the two releases three frames, or 100 ms, apart.
  pf::headless::step(1);
  pf::headless::touch(1, "began", 160, 200);
  pf::headless::step();
  pf::headless::touch(1, "ended", 160, 200);
  pf::headless::step();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_DOUBLE_EQ(game::ui::lastClick(), 0);  // nothing records a time
}

TEST_F(OlderButton, OnMoveRunsFirstAndTheButtonKeepsTheTouch) {
  game::ui::ButtonOptions o;
  // The move callback reads b by reference, so b has to exist before the options that capture it
  // are handed over.
  std::shared_ptr<game::ui::Button> b;
  o.onMove = [&](const pf::TouchEvent&) {
    // The visible picture tells whether the callback ran before the button went back to its normal
    // look.
    calls.push_back(b->overPicture()->isVisible ? "move while pressed" : "move");
  };
  o.onRelease = [&](const pf::TouchEvent&) { calls.push_back("release"); };
  b = make(o);
  pf::headless::touch(1, "began", 160, 200);
  pf::headless::step();
  pf::headless::touch(1, "moved", 171, 200);
  pf::headless::step();
  EXPECT_TRUE(b->defaultPicture()->isVisible);
  EXPECT_FALSE(b->overPicture()->isVisible);
  // The normal picture was showing before this move, yet the callback again finds the pressed one.
  // The finger is still over the button, so lifting it there releases.
  pf::headless::touch(1, "moved", 175, 200);
  pf::headless::step();
  pf::headless::touch(1, "ended", 175, 200);
  pf::headless::step();
  EXPECT_EQ(calls, (std::vector<std::string>{"move while pressed", "move while pressed", "release"}));
}

TEST_F(OlderButton, TakesEveryTouchAndHasNoLight) {
  int below = 0;
  auto under = pf::display::newRect(nullptr, 160, 200, 200, 200);
  under->onTouch = [&](const pf::TouchEvent&) { return ++below, true; };
  auto b = make({});
  b->toFront();
  pf::headless::tapAt(160, 200);
  // An inactive button looks darker, at 50 of 255, but still keeps taps from what lies below.
  b->setActive(false);
  pf::headless::tapAt(160, 200);
  EXPECT_EQ(below, 0);
  EXPECT_FLOAT_EQ(b->defaultPicture()->tint.r, 50 / 255.f);
  b->setActive(true);
  // Turning the light off must not darken this button: its tint stays at 1.
  b->Light(false);
  EXPECT_FLOAT_EQ(b->defaultPicture()->tint.r, 1);
}

}  // namespace
