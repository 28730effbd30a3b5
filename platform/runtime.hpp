#pragma once
// The runtime owns every piece of platform state for one run. Services are free functions over the
// current runtime; tests make a fresh headless runtime per test.
//
// One frame, 30 per second, frame k at k × 1000 / 30 ms:
//   1. input since the last frame (touches, keys, system events), in arrival order;
//   2. network completions;  3. timers;  4. transitions;  5. sprite animation;
//   6. per-frame listeners;  7. render.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>

#include "platform/events.hpp"
#include "platform/types.hpp"

namespace pf {

struct RuntimeState;

struct TouchInput {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0; // content units
};
using InputEvent = std::variant<TouchInput, KeyEvent, SystemEvent>;

enum class Hook { Network, Render };

// What the run does with a key no listener consumed ("back" in the hub: the system handles it).
using UnconsumedKeyHandler = std::function<void(const KeyEvent&)>;

class Runtime {
 public:
  struct Options {
    int pixelWidth = 360;   // the screen's size; content is 320 × ceil(320 × h ÷ w)
    int pixelHeight = 640;
    bool multitouch = false;
    bool realClock = false;  // getTimer() from the wall clock (desktop); else the frame time
    std::function<double()> wallClock = {};  // with realClock: the wall clock in ms (the steady clock if empty)
    // The logs tests read back (URLs requested, notification calls); off in the desktop app, where
    // nobody reads them and they would only grow.
    bool keepTestLogs = true;
    uint64_t seed = 1;
  };

  static std::unique_ptr<Runtime> create(Options options);
  static Runtime& current();
  static bool exists();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  void runFrame();
  int64_t frameIndex() const;
  Thirds now() const;  // frame time in thirds of a millisecond
  double frameTimeMs() const { return thirdsToMs(now()); }
  double getTimer() const;

  float contentWidth() const;
  float contentHeight() const;
  const Options& options() const;
  bool multitouch() const;
  void setMultitouch(bool on);  // one switch for the run; set before touches arrive

  void pushInput(InputEvent e);
  void addHook(Hook hook, std::function<void()> fn);
  void setUnconsumedKeyHandler(UnconsumedKeyHandler h);

  // A new owner, a child of parent when one is given (see platform/owner.hpp).
  Owner newOwner(std::string label, Owner parent = {});
  std::string ownerLabel(Owner o) const;
  // Owners made and not yet released.
  size_t ownerCount() const;

  // One instance of T per runtime, made on first use: the slot where a service keeps its state.
  template <class T>
  T& service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
    return *static_cast<T*>(slot.get());
  }

  RuntimeState& state() { return *state_; }

 private:
  explicit Runtime(Options o);
  std::unique_ptr<RuntimeState> state_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

// getTimer(): ms since start; the frame time in headless runs. From a suspend to the resume it moves only
// with the frames that run (none on the desktop while minimised), so time away is not counted.
double getTimer();

}  // namespace pf
