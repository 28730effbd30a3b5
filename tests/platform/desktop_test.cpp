#include <SDL.h>

#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/desktop.hpp"
#include "platform/display.hpp"
#include "platform/events.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

using namespace pf;

namespace {

// Motion and button events keep their position in different members of the SDL union, so the type
// decides which is filled. The motion's button state is not set here: the mapper has to know from
// earlier down and up events whether this is a drag.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's window
// coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = fx;
  e.tfinger.y = fy;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class DesktopInputTest : public HeadlessTest {
 protected:
  Runtime::Options options() override {
    Runtime::Options o;
    o.multitouch = true;
    return o;
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    // Centred on the 320 × 569 content and far larger than it, so a touch that lands outside the
    // content is recorded too.
    auto pad = display::newRect(nullptr, 160, 284.5f, 2000, 2000);
    pad->onTouch = [this](const TouchEvent& e) {
      touches.push_back(e);
      return true;
    };
    events::addKeyListener(Owner{}, [this](const KeyEvent& k) {
      keys.push_back(k.keyName + " " + k.phase);
      return true;
    });
    events::addSystemListener(Owner{}, [this](const SystemEvent& s) { system.push_back(s.type); });
  }
  std::vector<TouchEvent> touches;
  std::vector<std::string> keys, system;
  desktop::EventMapper mapper;
};

}  // namespace

TEST_F(DesktopInputTest, MouseAndFingersBecomeTouchesInContentUnits) {
  // A high-density window: 360 × 640 points, 720 × 1280 pixels, content 320 × 569.
  mapper.setGeometry(360, 640, 720, 1280, 320, 569);
  // Mouse positions are in points, not pixels: 180 of 360 points is half the width, so x is 160,
  // and 320 of 640 gives y 284.5. Dividing by the pixel size would give half of that.
  mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 180, 320));
  mapper.handle(mouse(SDL_MOUSEMOTION, 0, 0));
  mapper.handle(mouse(SDL_MOUSEBUTTONUP, 360, 640));
  mapper.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: nothing
  headless::step();
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].phase, pf::TouchPhase::Began);
  EXPECT_EQ(touches[0].id, 1);
  EXPECT_NEAR(touches[0].x, 160, 0.1);
  EXPECT_NEAR(touches[0].y, 284.5, 0.2);
  EXPECT_EQ(touches[1].phase, pf::TouchPhase::Moved);
  EXPECT_NEAR(touches[1].x, 0, 0.1);
  EXPECT_EQ(touches[2].phase, pf::TouchPhase::Ended);
  EXPECT_NEAR(touches[2].x, 320, 0.1);
  EXPECT_NEAR(touches[2].y, 569, 0.2);

  // A square window letterboxes the content: its left edge lies 140 pixels in.
  touches.clear();
  // The height sets the scale, 640 / 569 = 1.125, so the content is about 360 pixels wide and (640
  // - 360) / 2 = 140 are left on each side. Fingers start at id 2, even though the mouse has let
  // go of 1. Finger 77 takes 2 and 78 takes 3.
  mapper.setGeometry(640, 640, 640, 640, 320, 569);
  mapper.handle(finger(SDL_FINGERDOWN, 77, 140.0f / 640, 0.5f));
  mapper.handle(finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f));
  mapper.handle(finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f));
  mapper.handle(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  mapper.handle(finger(SDL_FINGERDOWN, 79, 0.5f, 0));
  headless::step();
  ASSERT_EQ(touches.size(), 5u);
  EXPECT_EQ(touches[0].id, 2);
  EXPECT_NEAR(touches[0].x, 0, 0.1);
  EXPECT_NEAR(touches[0].y, 284.5, 0.2);
  EXPECT_EQ(touches[1].id, 3);
  EXPECT_NEAR(touches[1].x, 160, 0.1);
  EXPECT_EQ(touches[2].phase, pf::TouchPhase::Moved);
  EXPECT_EQ(touches[3].phase, pf::TouchPhase::Ended);
  EXPECT_EQ(touches[3].id, 2);
  EXPECT_EQ(touches[4].id, 2);  // the freed id is taken again
}

// Both keys arrive under the name "back". The held-key repeat is dropped, so each press gives one
// down and one up, and the letter key reaches no listener.
TEST_F(DesktopInputTest, EscapeAndBackKeyAreTheBackKeyWithoutRepeats) {
  mapper.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
  mapper.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
  mapper.handle(key(SDL_KEYUP, SDLK_ESCAPE));
  mapper.handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
  mapper.handle(key(SDL_KEYUP, SDLK_AC_BACK));
  mapper.handle(key(SDL_KEYDOWN, SDLK_a));
  headless::step();
  EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "back down", "back up"}));
}

TEST_F(DesktopInputTest, WindowEventsBecomeSystemEventsAndSuspendPausesSound) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv assets("MIRALUNE_ASSETS", dir.path());
  // The folder is empty, so there is no such file, yet the sound can still be played on a channel.
  // Endless loops keep both channels in use for the whole test.
  auto silent = audio::loadSound("none.mp3");
  int music = audio::play(silent, {.loops = -1});
  int paused = audio::play(silent, {.loops = -1});
  audio::pause(paused);

  // Leaves the button held, so that suspending has a touch to cancel: the second recorded touch
  // must be Cancelled, though no button-up was sent.
  mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  mapper.handle(window(SDL_WINDOWEVENT_MINIMIZED));
  // The repeated minimize and restore must add no second event. A second suspend could also lose
  // track of which channels were playing before the first.
  mapper.handle(window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(mapper.suspended());
  EXPECT_TRUE(audio::isChannelPaused(music));
  mapper.handle(window(SDL_WINDOWEVENT_RESTORED));
  mapper.handle(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(audio::isChannelPaused(music));
  EXPECT_TRUE(audio::isChannelPaused(paused)) << "what the game paused stays paused";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting through SDL and through requestExit gives a single applicationExit.
  mapper.handle(quit);
  mapper.requestExit();
  EXPECT_TRUE(mapper.exitRequested());
  headless::step();
  EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationExit"}));
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].phase, pf::TouchPhase::Cancelled);
}

TEST(DesktopRun, WithoutADisplayItSaysSoInOneLineAndFails) {
  // An empty entry stands for an unset variable. SDL's dummy driver starts without a screen, so it
  // has to be refused as well, before the start callback runs.
  for (const char* driver : {"", "dummy"}) {
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", *driver ? std::optional<std::string>(driver) : std::nullopt);
    testsupport::ScopedEnv x11("DISPLAY", std::nullopt);
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    bool started = false;
    ::testing::internal::CaptureStderr();
    int rc = desktop::run({}, [&] { started = true; });
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1) << driver;
    EXPECT_FALSE(started);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
  }
}

TEST(DesktopRun, ADisplayThatDoesNotAnswerIsNamedInOneLine) {
  struct Case {
    const char* x11;
    const char* wayland;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {":9873", nullptr, {"the X display \":9873\" (DISPLAY)"}},
      {nullptr, "miralune-none", {"the Wayland display \"miralune-none\" (WAYLAND_DISPLAY)"}},
      {":9873", "miralune-none", {"\":9873\" (DISPLAY) or the Wayland display \"miralune-none\""}},
  };
  testsupport::TempDir runtimeDir;
  // No session bus: libdbus, asked for one by SDL, would otherwise try to start one for the X display.
  testsupport::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir.file("bus"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x11 ? c.x11 : "-") + " " + (c.wayland ? c.wayland : "-"));
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", std::nullopt);
    testsupport::ScopedEnv x11("DISPLAY", c.x11 ? std::optional<std::string>(c.x11) : std::nullopt);
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland ? std::optional<std::string>(c.wayland) : std::nullopt);
    // Unset, where nothing needs it: a Wayland probe would then add a line of its own.
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", c.wayland ? std::optional<std::string>(runtimeDir.path())
                                                                : std::nullopt);
    bool started = false;
    ::testing::internal::CaptureStderr();
    const int rc = desktop::run({}, [&] { started = true; });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(started);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("miralune: cannot open ", 0), 0u) << err;
    for (const std::string& name : c.named) EXPECT_NE(err.find(name), std::string::npos) << err;
  }
}
