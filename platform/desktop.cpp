#include "platform/desktop.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/audio.hpp"
#include "platform/detail/state.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/sdl/text.hpp"
#include "platform/system.hpp"
#include "platform/textfield.hpp"

namespace pf::desktop {
namespace {

const char* editKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_DELETE: return "delete";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    default: return nullptr;
  }
}

bool isBack(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_AC_BACK; }

void push(InputEvent e) { Runtime::current().pushInput(std::move(e)); }

int noDisplay(const std::string& why) {
  std::fprintf(stderr, "miralune: no display available (%s)\n", why.c_str());
  return 1;
}

const char* envText(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// Starts SDL's video on the display the environment names: X11 for DISPLAY, Wayland for
// WAYLAND_DISPLAY, in SDL's own order. Only those drivers are tried, so that a display nobody serves
// fails with its name rather than ending on a driver that shows nothing (after the others' noise).
// SDL_VIDEODRIVER, when set, is left to SDL. Says why in one line and gives false when none opens.
bool initVideo() {
  constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
#ifdef __linux__
  if (!envText("SDL_VIDEODRIVER")) {
    struct Candidate {
      const char* driver;
      const char* variable;
      const char* kind;
    };
    std::string failed;
    for (const Candidate& c : {Candidate{"x11", "DISPLAY", "X"}, Candidate{"wayland", "WAYLAND_DISPLAY", "Wayland"}}) {
      const char* display = envText(c.variable);
      if (!display) continue;
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, c.driver, SDL_HINT_OVERRIDE);  // over an empty SDL_VIDEODRIVER
      if (SDL_Init(kSystems) == 0) return true;
      failed += std::string(failed.empty() ? "" : " or ") + "the " + c.kind + " display \"" + display + "\" (" +
                c.variable + ")";
    }
    if (failed.empty()) {
      noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    } else {
      SDL_Quit();
      // SDL keeps no reason of its own for a display that does not answer.
      std::fprintf(stderr, "miralune: cannot open %s: no display server answers there, or it refused the connection\n",
                   failed.c_str());
    }
    return false;
  }
#endif
  if (SDL_Init(kSystems) != 0) {
    noDisplay(SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

void EventMapper::setGeometry(int windowW, int windowH, int outputW, int outputH, float contentW, float contentH) {
  // A size of at least 1 keeps the divisions below defined. On a high-DPI display the ratio
  // exceeds 1: a 360-wide window with 720 output pixels gives 2.
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  pxPerWindowX_ = static_cast<float>(outputW) / static_cast<float>(windowW_);
  pxPerWindowY_ = static_cast<float>(outputH) / static_cast<float>(windowH_);
  vp_ = sdl::fitContent(outputW, outputH, contentW, contentH);
}

// Window units become pixels, lose the viewport offset and are divided by the scale. With 2 pixels
// per unit, offset 20 and scale 2, x 100 becomes (200 - 20) / 2 = 90. Points outside the content
// are not clamped.
Point EventMapper::toContent(float wx, float wy) const {
  float s = vp_.scale > 0 ? vp_.scale : 1;
  return {(wx * pxPerWindowX_ - vp_.offsetX) / s, (wy * pxPerWindowY_ - vp_.offsetY) / s};
}

void EventMapper::touch(int id, TouchPhase phase, Point p) { push(TouchInput{id, phase, p.x, p.y}); }

void EventMapper::suspend() {
  if (suspended_) return;
  suspended_ = true;
  // Held touches end as cancelled; sound pauses with the app and comes back with it.
  if (mouseDown_) touch(1, TouchPhase::Cancelled, lastMouse_);
  mouseDown_ = false;
  for (auto& [finger, id] : fingers_) touch(id, TouchPhase::Cancelled, fingerAt_[id]);
  // Forgetting the fingers makes handle ignore their later moves and releases, so a cancelled
  // touch gets no second ending.
  fingers_.clear();
  fingerAt_.clear();
  pausedBySuspend_.clear();
  for (int ch = 1; ch <= audio::kChannels; ++ch)
    if (audio::isChannelActive(ch) && !audio::isChannelPaused(ch)) {
      // Channels that were already paused are not listed, so resume leaves them paused.
      audio::pause(ch);
      pausedBySuspend_.push_back(ch);
    }
  push(SystemEvent{"applicationSuspend"});
}

void EventMapper::resume() {
  if (!suspended_) return;
  suspended_ = false;
  for (int ch : pausedBySuspend_) audio::resume(ch);
  pausedBySuspend_.clear();
  push(SystemEvent{"applicationResume"});
}

void EventMapper::requestExit() {
  if (exiting_) return;
  exiting_ = true;
  push(SystemEvent{"applicationExit"});
}

void EventMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: requestExit(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: suspend(); break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised. When the app is not suspended, resume
        // returns at once.
        case SDL_WINDOWEVENT_MAXIMIZED: resume(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL derives from touches are skipped because the fingers arrive as
      // events of their own. A second press while one is held is ignored too.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      lastMouse_ = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      textfield::handlePointerDown(lastMouse_.x, lastMouse_.y);
      touch(1, TouchPhase::Began, lastMouse_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      lastMouse_ = toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      touch(1, TouchPhase::Moved, lastMouse_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      lastMouse_ = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      touch(1, TouchPhase::Ended, lastMouse_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      Point p = toContent(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_));
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;
        // The lowest free id from 2 up is taken: with 2 and 3 held and 2 then lifted, the next
        // finger is 2 again.
        int id = 2;
        while (fingerAt_.count(id)) ++id;
        fingers_[e.tfinger.fingerId] = id;
        fingerAt_[id] = p;
        textfield::handlePointerDown(p.x, p.y);
        touch(id, TouchPhase::Began, p);
      } else if (it != fingers_.end()) {
        int id = it->second;
        touch(id, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
        if (e.type == SDL_FINGERUP) {
          fingers_.erase(it);
          fingerAt_.erase(id);
        } else {
          fingerAt_[id] = p;
        }
      }
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      if (const char* name = editKey(k); name && textfield::handleKeyDown(name)) break;
      // Auto-repeat is dropped, so holding the key gives one "down" and not a stream of them.
      if (isBack(k) && !e.key.repeat) push(KeyEvent{"back", "down"});
      break;
    }
    case SDL_KEYUP:
      if (isBack(e.key.keysym.sym)) push(KeyEvent{"back", "up"});
      break;
    case SDL_TEXTINPUT: textfield::handleTextInput(e.text.text); break;
    default: break;
  }
}

int run(const Options& o, const std::function<void()>& start) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!initVideo()) return 1;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    SDL_Quit();
    return noDisplay(std::string("the \"") + driver + "\" video driver shows nothing");
  }
  // Finding and opening the audio device takes a while; it goes on beside the first frames.
  audio::initInBackground();
  SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                        o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::string why = SDL_GetError();
    audio::shutdown();
    SDL_Quit();
    return noDisplay(why);
  }
  SDL_SetWindowMinimumSize(window, 90, 160);
  SDL_Renderer* ren = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!ren) ren = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!ren) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    audio::shutdown();
    SDL_Quit();
    return noDisplay(why);
  }

  Runtime::Options ro;
  ro.pixelWidth = o.width;
  ro.pixelHeight = o.height;
  ro.multitouch = o.multitouch;
  ro.realClock = true;
  ro.keepTestLogs = false;
  ro.seed = o.seed ? o.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto rt = Runtime::create(ro);
  sdl::installTextMeasurer();
  system::enableDesktop(window);
  if (o.argc > 0 && o.argv) system::setLaunchArgs(system::parseLaunchArgs(o.argc, o.argv));

  auto drawer = std::make_unique<sdl::Renderer>(ren);
  EventMapper mapper;
  auto updateGeometry = [&] {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(ren, &pw, &ph);
    mapper.setGeometry(ww, wh, pw, ph, rt->contentWidth(), rt->contentHeight());
  };
  // Once the first frame is on screen, off the start's path: a new device identifier is written, and
  // the game's own temporary folder is made, so that folders killed games left go now.
  bool presented = false;
  rt->addHook(Hook::Render, [&] {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(ren, &pw, &ph);
    drawer->draw(*rt->state().stage, sdl::fitContent(pw, ph, rt->contentWidth(), rt->contentHeight()));
    SDL_RenderPresent(ren);
    if (!presented) {
      presented = true;
      system::keepDeviceId();
      files::temporaryDir();
    }
  });
  // A "back" that no listener took ends the app, as the system does, when the key is let go.
  rt->setUnconsumedKeyHandler([&](const KeyEvent& k) {
    if (k.keyName == "back" && k.phase == "up") mapper.requestExit();
  });

  if (start) start();
  push(SystemEvent{"applicationStart"});

  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::microseconds(1000000 / 30);
  auto next = clock::now();
  int framesAfterExit = -1;
  while (true) {
    updateGeometry();
    SDL_Event e;
    while (SDL_PollEvent(&e)) mapper.handle(e);
    if (mapper.suspended() && !mapper.exitRequested()) {
      // Minimised: the suspend event is delivered, then no frames run until the window comes back.
      rt->runFrame();
      while (mapper.suspended() && !mapper.exitRequested())
        if (SDL_WaitEventTimeout(&e, 250)) mapper.handle(e);
      next = clock::now();
      continue;
    }
    rt->runFrame();
    // The exit event is delivered in the frame after the one that asked for it; then the loop ends.
    if (mapper.exitRequested() && ++framesAfterExit >= 1) break;
    next += period;
    auto now = clock::now();
    if (now < next) {
      SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
    } else if (now - next > 5 * period) {
      next = now;  // far behind (a stall): start pacing afresh rather than racing to catch up
    }
  }

  rt.reset();
  drawer.reset();
  audio::shutdown();
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace pf::desktop
