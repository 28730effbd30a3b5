#pragma once
// The desktop backend: a resizable portrait window, the display list drawn into it, sound through the
// audio device, SDL's events turned into the runtime's input, and the 30 fps loop.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/renderer.hpp"

namespace pf::desktop {

struct Options {
  int width = 360, height = 640;  // the window's size at start; the content size follows from it
  std::string title = "Miralune";
  bool multitouch = false;
  uint64_t seed = 0;  // 0: from the clock
  int argc = 0;       // launch arguments (see system::parseLaunchArgs)
  const char* const* argv = nullptr;
};

// Opens the window, makes the runtime (real clock), calls start, sends "applicationStart" and runs
// frames until the window is closed or an unconsumed "back" key ends the app. Returns the exit code.
// Without a display it writes one line to stderr and returns 1.
int run(const Options& options, const std::function<void()>& start);

// SDL events into the current runtime's input queue, in content units:
// - the mouse is touch 1; touch-screen fingers are touches 2, 3, … (the runtime's multitouch switch
//   decides whether more than one is delivered);
// - Escape and the Android back key are the "back" key, "down" and "up";
// - closing the window is "applicationExit", minimising "applicationSuspend", restoring
//   "applicationResume";
// - typing and editing keys go to the text field that has the keyboard first.
class EventMapper {
 public:
  // Window size in screen coordinates, renderer output in pixels, and the content size.
  void setGeometry(int windowW, int windowH, int outputW, int outputH, float contentW, float contentH);
  void handle(const SDL_Event& e);
  // Sends "applicationExit"; the loop ends once it has been delivered.
  void requestExit();
  bool exitRequested() const { return exiting_; }
  bool suspended() const { return suspended_; }

 private:
  Point toContent(float windowX, float windowY) const;
  void touch(int id, TouchPhase phase, Point p);
  void suspend();
  void resume();

  sdl::Viewport vp_;
  float pxPerWindowX_ = 1, pxPerWindowY_ = 1;
  int windowW_ = 1, windowH_ = 1;
  bool mouseDown_ = false;
  Point lastMouse_;
  std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> touch id
  std::unordered_map<int, Point> fingerAt_;
  bool suspended_ = false;
  bool exiting_ = false;
  std::vector<int> pausedBySuspend_;
};

}  // namespace pf::desktop
