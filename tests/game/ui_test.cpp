/*
 * Checks how buttons and labels are built, how they look while touched, and when their callbacks
 * run. The first test replays touch scripts: build() sets up two buttons over a logging rectangle,
 * run() delivers each step on its frame, and the collected log is compared with the expected one
 * as a whole. The remaining tests build single widgets and read their pictures, text and timers
 * directly. Time advances only through headless::step(), at 30 frames a second, so 600 ms is frame
 * 18. Touches before 500 ms are refused, which is why most tests step 18 frames first.
 */
#include "game/ui.hpp"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "support/headless_fixture.hpp"

using namespace pf;
using game::ui::Button;

namespace {

// What button A of a script is built with.
struct Config {
  // The first four choose which callbacks are installed, over chooses whether there is a pressed
  // picture, and active is written to the button after it is built. The defaults give a plain
  // button with a release callback.
  bool press = false, release = true, move = false, event = false, over = true, active = true;
  bool receiverTakes = true;  // the onMove receiver takes the touch focus over
};

// One step of a touch script at a frame time (a multiple of 100/3 ms). Touch phases are delivered on
// the frame of that time; offsets are from the centre of the named button.
struct Step {
  double ms;
  char btn;
  std::string phase;  // began, moved, ended, cancelled, look, remove, purge, unfocus
  float dx = 0, dy = 0;
};

struct Script {
  std::string name;
  Config a;
  std::vector<Step> steps;
  // Expected entries in order, each as source, event and rounded frame time, such as
  // "A.release(ended)@1100". The comparison is exact, so an extra callback fails a script as
  // surely as a lost one.
  std::vector<std::string> log;
};

// Holds the stage and the log that the scripts share. Callbacks capture this and append to log, so
// the order of entries is the order in which things really ran.
class ButtonScript : public HeadlessTest {
 protected:
  std::vector<std::string> log;
  std::shared_ptr<Button> a, b;
  std::shared_ptr<Rect> under;
  Owner sceneOwner;

  // Frame times are multiples of 33.33 ms, so they are rounded: 633.33 reads @633 and 666.67 reads
  // @667.
  std::string at() const {
    std::ostringstream s;
    s << "@" << std::lround(headless::timeMs());
    return s.str();
  }

  // Buttons are 80 × 50, so a touch counts as inside up to 40 across and 25 down from the centre.
  // The scripts' offset of 60 is therefore outside, and 38, 23 is just inside.
  std::shared_ptr<Button> make(char name, const Config& c, float x) {
    game::ui::ButtonOptions o;
    o.defaultSrc = "Images/gui/btn.png";
    o.defaultX = 80;
    o.defaultY = 50;
    if (c.over) {
      o.overSrc = "Images/gui/btn.png";
      o.overX = 80;
      o.overY = 50;
      o.overAlpha = 1;
      // Scaled by 0.86, the pressed picture reaches only 34.4 by 21.5 from the centre. An offset
      // of 38, 23 is then on the rest picture but off the pressed one, which the edge scripts use.
      o.overScale = 0.86f;
    }
    o.x = x;
    o.y = 200;
    o.owner = sceneOwner;
    // The name is copied into each callback, because the callbacks run long after make() has
    // returned.
    std::string n(1, name);
    if (c.press) o.onPress = [this, n](const TouchEvent&) { log.push_back(n + ".press" + at()); };
    if (c.release)
      o.onRelease = [this, n](const TouchEvent& e) { log.push_back(n + ".release(" + pf::phaseName(e.phase) + ")" + at()); };
    if (c.move)
      o.onMove = [this, n, c](const TouchEvent& e) {
        log.push_back(n + ".move" + at());
        // From here on the touch goes to the rectangle, so the lift is logged as under.ended and
        // the button no longer sees it.
        if (c.receiverTakes) display::takeFocus(under, e.id);
      };
    if (c.event)
      o.onEvent = [this, n](const game::ui::ButtonEvent& e) { log.push_back(n + ".event." + e.phase + at()); };
    auto btn = game::ui::newButton(std::move(o));
    // The flag is written directly; setActive() would also tint the picture.
    btn->isActive = c.active;
    display::stage().insert(btn);
    return btn;
  }

  // The rectangle is made before the buttons, so it lies beneath them and gets only what they let
  // through. In the logs, under.began therefore means that a button refused the touch.
  void build(const Config& ca) {
    sceneOwner = owner("scene");
    under = display::newRect(nullptr, 160, 284, 320, 568);
    under->onTouch = [this](const TouchEvent& e) {
      log.push_back(std::string("under.") + pf::phaseName(e.phase) + at());
      return true;
    };
    a = make('A', ca, 100);
    // B always has the default settings. It spans 180 to 260 and A spans 60 to 140, so no touch
    // aimed at one can land on the other.
    b = make('B', Config{}, 220);
  }

  std::string look(const Button& btn) {
    auto d = btn.defaultPicture(), o = btn.overPicture();
    if (o && o->isVisible) return "over";
    std::ostringstream s;
    s << "default@" << d->xScale;
    return s.str();
  }

  // Steps until the next frame is the one at ms.
  void stepBefore(double ms) {
    while ((headless::frame() + 1) * 100.0 / 3.0 < ms - 1e-3) headless::step();
  }

  // Steps must be listed in time order, because the clock only runs forward. Touch steps are
  // queued one frame early and delivered by the next step, while look, remove, purge and unfocus
  // act after the frame of their time has run.
  void run(const Script& sc) {
    build(sc.a);
    for (const auto& s : sc.steps) {
      auto& btn = s.btn == 'A' ? a : b;
      // Read anew for each step, since the offsets are relative to the named button.
      Point c{btn->x, btn->y};
      if (s.phase == "look" || s.phase == "remove" || s.phase == "purge" || s.phase == "unfocus") {
        while (headless::timeMs() < s.ms - 1e-3) headless::step();
        if (s.phase == "look") log.push_back(std::string(1, s.btn) + ":" + look(*btn) + at());
        if (s.phase == "remove") btn->removeSelf();
        // Cancels what the scene owner has running, as leaving the scene would, but leaves the
        // button on the stage.
        if (s.phase == "purge") transition::cancelAll(sceneOwner);
        // Takes the focus of touch 1 away from the rectangle, so the following lift is delivered
        // by position and lands on the button again.
        if (s.phase == "unfocus") display::setFocus(nullptr, 1);
        continue;
      }
      // For a touch at 600 ms this stops after frame 17. The touch is then queued, and the step
      // below runs frame 18 and delivers it.
      stepBefore(s.ms);
      headless::touch(1, s.phase, c.x + s.dx, c.y + s.dy);
      headless::step();
    }
    // Runs on well past the last expected entry, at 2600 ms, so that a callback that should not
    // come has time to show up in the log.
    stepBefore(3000);
  }
};

}  // namespace

// Two times explain the tables. A release callback runs 400 ms after the lift, when the spring is
// over, so a lift at 700 logs @1100. A new touch is accepted from 500 ms after the last lift, a
// clock that A and B share.
TEST_F(ButtonScript, TouchScripts) {
  Config pressOnly{.press = true, .release = false};
  Config both{.press = true};
  Config withEvent{.press = true, .event = true};
  Config mover{.move = true};
  Config noOver{.over = false};
  Config inactive{.active = false};
  Config moverAlone{.move = true, .receiverTakes = false};
  // In the first script the touch at 1000 comes 300 ms after the lift at 700 and is refused, but
  // its lift sets the clock to 1100. The touch at 1500 is then only 400 ms later and is refused
  // too. Its lift at 1600 lets the touch at 2100 through, exactly 500 ms on, and the lift at 2200
  // releases at 2600.
  const std::vector<Script> scripts = {
      {"two taps 300 ms apart; the refused tap's lift moves the clock",
       {},
       {{600, 'A', "began"}, {700, 'A', "ended"}, {1000, 'A', "began"}, {1100, 'A', "ended"},
        {1500, 'A', "began"}, {1600, 'A', "ended"}, {2100, 'A', "began"}, {2200, 'A', "ended"}},
       {"under.began@1000", "A.release(ended)@1100", "under.began@1500", "A.release(ended)@2600"}},
      {"B 200 ms after A's lift is refused by the shared guard",
       {},
       {{600, 'A', "began"}, {700, 'A', "ended"}, {900, 'B', "began"}, {1000, 'B', "ended"}},
       {"under.began@900", "A.release(ended)@1100"}},
      {"B exactly 500 ms after A's lift is accepted",
       {},
       {{600, 'A', "began"}, {700, 'A', "ended"}, {1200, 'B', "began"}, {1300, 'B', "ended"}},
       {"A.release(ended)@1100", "B.release(ended)@1700"}},
      {"a touch while the clock is under 500 ms is refused",
       {},
       {{400, 'A', "began"}, {433.3333, 'A', "ended"}},
       {"under.began@400"}},
      {"a touch at exactly 500 ms is accepted",
       {},
       {{500, 'A', "began"}, {600, 'A', "ended"}},
       {"A.release(ended)@1000"}},
      {"dragged out and back in shows the pictures; lifted outside nothing runs",
       {},
       {{600, 'A', "began"}, {633.3333, 'A', "moved", 60}, {633.3333, 'A', "look"}, {666.6667, 'A', "moved", 5},
        {666.6667, 'A', "look"}, {700, 'A', "moved", 60}, {733.3333, 'A', "ended", 60}, {733.3333, 'A', "look"},
        {1200, 'A', "look"}},
       {"A:default@1@633", "A:over@667", "A:default@0.85@733", "A:default@1@1200"}},
      {"a tap near the edge, inside the rest picture but outside the smaller pressed one, releases",
       {},
       {{600, 'A', "began", 38, 23}, {700, 'A', "ended", 38, 23}},
       {"A.release(ended)@1100"}},
      {"a finger held still near the edge keeps the pressed picture",
       {},
       {{600, 'A', "began", 38, 23}, {633.3333, 'A', "moved", 38, 23}, {633.3333, 'A', "look"},
        {666.6667, 'A', "moved", 38, 23}, {666.6667, 'A', "look"}},
       {"A:over@633", "A:over@667"}},
      {"a cancelled touch springs and runs nothing",
       {},
       {{600, 'A', "began"}, {700, 'A', "cancelled"}, {700, 'A', "look"}, {1200, 'A', "look"}},
       {"A:default@0.85@700", "A:default@1@1200"}},
      {"10 units along each axis keeps the press",
       mover,
       {{600, 'A', "began"}, {633.3333, 'A', "moved", 10, 10}, {700, 'A', "ended", 10, 10}},
       {"A.release(ended)@1100"}},
      {"10.5 units hands over to onMove without moving the clock",
       mover,
       {{600, 'A', "began"}, {633.3333, 'A', "moved", 10.5f}, {633.3333, 'A', "look"}, {700, 'A', "ended", 10.5f},
        {1100, 'B', "began"}, {1200, 'B', "ended"}},
       {"A.move@633", "A:default@1@633", "under.ended@700", "B.release(ended)@1600"}},
      {"after the hand-over a lift over the button is no release",
       mover,
       {{600, 'A', "began"}, {633.3333, 'A', "moved", 0, 20}, {666.6667, 'A', "unfocus"}, {700, 'A', "ended"}},
       {"A.move@633"}},
      {"after the hand-over with no receiver, the lift runs nothing",
       moverAlone,
       {{600, 'A', "began"}, {633.3333, 'A', "moved", 0, 20}, {666.6667, 'A', "moved", 0, 25},
        {700, 'A', "ended"}},
       {"A.move@633"}},
      {"onPress acts at the start and the picture still springs",
       pressOnly,
       {{600, 'A', "began"}, {700, 'A', "ended"}, {700, 'A', "look"}},
       {"A.press@600", "A:default@0.85@700"}},
      {"onPress and onRelease both run for one touch",
       both,
       {{600, 'A', "began"}, {700, 'A', "ended"}},
       {"A.press@600", "A.release(ended)@1100"}},
      {"onEvent runs in place of onPress and onRelease",
       withEvent,
       {{600, 'A', "began"}, {700, 'A', "ended"}},
       {"A.event.press@600", "A.event.release@1100"}},
      {"an inactive button takes every touch, runs nothing, and moves the clock",
       inactive,
       {{600, 'A', "began"}, {700, 'A', "ended"}, {1100, 'B', "began"}},
       {"under.began@1100"}},
      {"without a pressed picture the look never changes; release after 400 ms",
       noOver,
       {{600, 'A', "began"}, {600, 'A', "look"}, {700, 'A', "ended"}, {700, 'A', "look"}},
       {"A:default@1@600", "A:default@1@700", "A.release(ended)@1100"}},
      {"a button removed during its spring runs nothing",
       {},
       {{600, 'A', "began"}, {700, 'A', "ended"}, {800, 'A', "remove"}},
       {}},
      {"a purge of the owner during the spring runs nothing",
       {},
       {{600, 'A', "began"}, {700, 'A', "ended"}, {800, 'A', "purge"}},
       {}},
  };
  for (const auto& sc : scripts) {
    SCOPED_TRACE(sc.name);
    // The old runtime goes before the new one is made, so two never exist together, and each
    // script starts with the clock at 0. The log is cleared last, so nothing written during the
    // teardown counts.
    rt.reset();
    rt = Runtime::create({});
    log.clear();
    run(sc);
    EXPECT_EQ(log, sc.log);
  }
}

using ButtonTest = HeadlessTest;

// The spring takes 400 ms, which is 12 frames. Eleven pass in the loop, and the twelfth ends the
// spring at scale 1 and runs onRelease.
TEST_F(ButtonTest, ReleaseWaitsForTheWholeSpring) {
  int released = 0;
  auto btn = game::ui::newButton({.defaultSrc = "Images/gui/btn.png", .defaultX = 80, .defaultY = 50,
                                  .overSrc = "Images/gui/btn.png", .overX = 80, .overY = 50, .overAlpha = 1,
                                  .overScale = 0.86f, .x = 160, .y = 200,
                                  .onRelease = [&](const TouchEvent&) { ++released; }});
  display::stage().insert(btn);
  // 18 frames are 600 ms, past the first 500 ms in which touches are refused.
  headless::step(18);
  headless::tapAt(160, 200);  // lift on frame 20
  bool overshot = false;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(released, 0) << "frame " << headless::frame();
    headless::step();
    overshot |= btn->defaultPicture()->xScale > 1.f;
  }
  EXPECT_TRUE(overshot);  // elastic: it overshoots and settles
  headless::step();
  EXPECT_EQ(released, 1);
  EXPECT_FLOAT_EQ(btn->defaultPicture()->xScale, 1.f);
}

// The button's owner is its scene, which ties the pending release to the scene's life. Leaving and
// purging the scene right after the lift must drop it.
TEST_F(ButtonTest, ScenePurgeDuringTheSpringRunsNothing) {
  struct Plain : Scene {};
  scene::registerScene("a", [] { return std::make_shared<Plain>(); });
  scene::registerScene("b", [] { return std::make_shared<Plain>(); });
  scene::gotoScene("a");
  auto sc = scene::get("a");
  int released = 0;
  auto btn = game::ui::newButton({.defaultSrc = "Images/gui/btn.png", .defaultX = 80, .defaultY = 50,
                                  .overSrc = "Images/gui/btn.png", .overX = 80, .overY = 50, .x = 160, .y = 200,
                                  .onRelease = [&](const TouchEvent&) { ++released; }, .owner = sc->owner()});
  sc->view->insert(btn);
  headless::step(18);
  headless::tapAt(160, 200);
  scene::gotoScene("b");
  scene::purgeScene("a");
  // 30 frames are a full second, more than twice the 12 frames the spring would have needed.
  headless::step(30);
  EXPECT_EQ(released, 0);
}

TEST_F(ButtonTest, BuildKeepsChildOrderPositionsAndPressedLook) {
  // Without a rest picture there is no button at all, so callers must be ready for a null pointer.
  EXPECT_EQ(game::ui::newButton({}), nullptr);
  // The rest picture may also be a finished display object, which the button takes as its first
  // child as it is, instead of loading a file.
  auto ready = display::newRect(nullptr, 0, 0, 30, 30);
  auto btn = game::ui::newButton({.defaultSrc = ready, .overSrc = "Images/gui/o.png", .overX = 40, .overY = 20,
                                  .overAlpha = 0.86f, .x = 0, .y = 0, .text = "Go", .emboss = true});
  // The order is rest picture, pressed picture, highlight, shadow, text. Children draw in this
  // order, so the label lies over both pictures and its main text over the two emboss copies.
  ASSERT_EQ(btn->numChildren(), 5u);
  EXPECT_EQ(btn->child(0), ready);
  EXPECT_FALSE(btn->child(1)->isVisible);
  EXPECT_FLOAT_EQ(btn->child(1)->alpha, 0.86f);
  EXPECT_EQ(btn->child(2), btn->highlight);
  EXPECT_EQ(btn->child(3), btn->shadow);
  EXPECT_EQ(btn->child(4), btn->text);
  // White text is light: faint highlight, darker shadow; 360 px wide is high resolution.
  EXPECT_NEAR(btn->highlight->color.a, 20 / 255.f, 1e-6);
  EXPECT_NEAR(btn->shadow->color.a, 128 / 255.f, 1e-6);
  // On a high-resolution display the text is made at 40 and scaled by 0.5, so it shows at 20 units
  // but with finer detail.
  EXPECT_FLOAT_EQ(btn->text->fontSize, 40);
  EXPECT_FLOAT_EQ(btn->text->xScale, 0.5f);
  EXPECT_FLOAT_EQ(btn->highlight->x, 1.5f);
  EXPECT_FLOAT_EQ(btn->shadow->y, -1.f);
  // A new text must take the place of the old label and its emboss copies; the count stays at five
  // instead of growing.
  btn->setText("Again");
  EXPECT_EQ(btn->numChildren(), 5u);
  EXPECT_EQ(btn->text->text(), "Again");
}

// The label rests at scale 0.5, so the pressed scale multiplies it: 0.5 * 0.8 = 0.4. It also takes
// on the pressed alpha.
TEST_F(ButtonTest, LabelFollowsThePressedPicture) {
  auto btn = game::ui::newButton({.defaultSrc = "Images/gui/b.png", .defaultX = 80, .defaultY = 50,
                                  .overSrc = "Images/gui/b.png", .overX = 80, .overY = 50, .overAlpha = 0.5f,
                                  .overScale = 0.8f, .x = 160, .y = 200, .text = "Go"});
  display::stage().insert(btn);
  headless::step(18);
  headless::touch(1, "began", 160, 200);
  headless::step();
  EXPECT_FLOAT_EQ(btn->text->xScale, 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(btn->text->alpha, 0.5f);
  // 250 is 90 right of the centre, past the half width of 40, so the label goes back to its rest
  // look while the finger is still down.
  headless::touch(1, "moved", 250, 200);
  headless::step();
  EXPECT_FLOAT_EQ(btn->text->xScale, 0.5f);
  EXPECT_FLOAT_EQ(btn->text->alpha, 1.f);
  headless::touch(1, "moved", 160, 200);
  headless::step();
  EXPECT_FLOAT_EQ(btn->text->xScale, 0.4f);
  headless::touch(1, "ended", 160, 200);
  headless::step();
  // The label is back at its rest scale on the lift frame itself.
  EXPECT_FLOAT_EQ(btn->text->xScale, 0.5f);
}

TEST_F(ButtonTest, SetActiveTintsAndSwitchesLightOnlyTints) {
  auto btn = game::ui::newButton({.defaultSrc = "Images/gui/b.png", .defaultX = 80, .defaultY = 50});
  // Does two things: it clears the flag and darkens the picture, with alpha lowered along with the
  // colour.
  btn->setActive(false);
  EXPECT_FALSE(btn->isActive);
  EXPECT_NEAR(btn->defaultPicture()->tint.r, 50 / 255.f, 1e-6);
  EXPECT_NEAR(btn->defaultPicture()->tint.a, 50 / 255.f, 1e-6);
  // Brightens the picture but leaves isActive false, so a lit button may still run nothing when
  // touched. Only setActive() changes both.
  btn->Light(true);
  EXPECT_FALSE(btn->isActive);
  EXPECT_FLOAT_EQ(btn->defaultPicture()->tint.r, 1.f);
  btn->setActive(true);
  EXPECT_TRUE(btn->isActive);
}

TEST_F(ButtonTest, BlinkButtonPulsesUntilRemoved) {
  auto o = owner("popup");
  auto btn = game::ui::newBlinkButton(
      {.defaultSrc = "Images/gui/b.png", .defaultX = 100, .defaultY = 50, .vibrate = 3, .owner = o});
  display::stage().insert(btn);
  std::vector<float> widths;
  for (int i = 0; i < 3; ++i) {
    // Sampling each 300 ms catches one beat at a time: 100, then 104, then 100 again. The child
    // count stays at two, so a beat must not leave an old picture behind.
    headless::step(9);  // 300 ms
    ASSERT_EQ(btn->numChildren(), 2u);
    widths.push_back(btn->child(1)->width);
  }
  EXPECT_EQ(widths, (std::vector<float>{100, 104, 100}));
  // The timer belongs to the owner, not to the button, so removing the button does not by itself
  // end it at once. It must be gone by the next beat, or it would go on for a button no longer
  // shown.
  EXPECT_EQ(timer::count(o), 1);
  btn->removeSelf();
  headless::step(9);
  EXPECT_EQ(timer::count(o), 0);
}

TEST_F(ButtonTest, SpriteButtonPlaysItsSheet) {
  // Here vibrate gives the number of frames in the sheet, where for the blink button it sets the
  // pulse.
  auto btn = game::ui::newSpriteButton(
      {.defaultSrc = "Images/gui/sheet.png", .defaultX = 40, .defaultY = 40, .vibrate = 4, .timer = 400});
  auto sp = std::dynamic_pointer_cast<Sprite>(btn->defaultPicture());
  ASSERT_TRUE(sp);
  EXPECT_TRUE(sp->isPlaying());
  EXPECT_EQ(sp->sheet.numFrames, 4);
  // Without a picture size no sprite is made, yet the button itself still exists, unlike
  // newButton({}), which returns null.
  auto none = game::ui::newSpriteButton({.defaultSrc = "Images/gui/sheet.png"});
  EXPECT_EQ(none->defaultPicture(), nullptr);
}

TEST_F(ButtonTest, LabelAlignsInItsBounds) {
  struct Row {
    std::string align;
    float anchorX, x;
  };
  // The bounds are x, y, width, height. Left puts the text at 10, right at 10 + 100 = 110 and
  // center at 10 + 50 = 60, with the anchor on the same side. An empty align counts as center.
  for (const auto& r : std::vector<Row>{{"left", 0, 10}, {"right", 1, 110}, {"center", 0.5f, 60}, {"", 0.5f, 60}}) {
    auto l = game::ui::newLabel({.bounds = std::array<float, 4>{10, 20, 100, 30}, .text = "Hi", .align = r.align});
    ASSERT_TRUE(l->text);
    EXPECT_FLOAT_EQ(l->text->anchorX, r.anchorX) << r.align;
    EXPECT_FLOAT_EQ(l->text->x, r.x) << r.align;
    EXPECT_FLOAT_EQ(l->text->y, 20);
    EXPECT_FLOAT_EQ(l->text->fontSize, 40);
  }
  auto l = game::ui::newLabel({.bounds = std::array<float, 4>{0, 0, 10, 10}, .text = "a"});
  // Colour parts run from 0 to 255. A part left out becomes full, so green reads 1, while an
  // explicit 0 stays 0.
  l->setTextColor(255, {}, 0, {});
  EXPECT_FLOAT_EQ(l->text->color.g, 1.f);
  EXPECT_FLOAT_EQ(l->text->color.b, 0.f);
  EXPECT_EQ(game::ui::newLabel({})->numChildren(), 0u);
}
