#pragma once
// Internal state of the runtime, shared by the platform's modules.
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display.hpp"
#include "platform/events.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace pf {

struct TimerRec {
  Owner owner;
  Thirds delay = 0;
  Thirds due = 0;
  Thirds remainingWhenPaused = 0;
  int iterations = 1;  // <= 0 for ever
  int fired = 0;
  bool paused = false;      // in effect: by its handle or by a paused owner above it
  bool userPaused = false;  // by its handle
  bool held = false;        // by a paused owner
  uint64_t seq = 0;
  std::function<void(const TimerEvent&)> fn;
};

struct TimerDue {
  Thirds due;
  uint64_t seq;
  uint64_t id;
};

struct TimerState {
  std::map<uint64_t, TimerRec> timers;  // id order is creation order
  std::vector<TimerDue> scratch;        // the timer phase's list, kept between frames
};

struct TweenProp {
  float DisplayObject::* member;
  float from = 0, to = 0;
};

struct TransitionRec {
  Owner owner;
  std::weak_ptr<DisplayObject> target;
  const DisplayObject* targetKey = nullptr;
  TweenParams params;
  bool reverse = false;  // from(): the given values are the starting ones
  Thirds start = 0;      // creation + delay
  Thirds duration = 0;
  bool started = false;
  bool paused = false;      // in effect
  bool userPaused = false;  // by its handle
  bool held = false;        // by a paused owner
  Thirds pausedElapsed = 0;
  std::vector<TweenProp> props;
};

struct TransitionState {
  std::map<uint64_t, TransitionRec> transitions;
  std::vector<uint64_t> scratch;  // the transition phase's list, kept between frames
};

struct FrameListener {
  uint64_t id = 0;
  Owner owner;
  std::string key;
  std::function<void(const FrameEvent&)> fn;
};
struct KeyListener {
  uint64_t id = 0;
  Owner owner;
  std::function<bool(const KeyEvent&)> fn;
};
struct SystemListener {
  uint64_t id = 0;
  Owner owner;
  std::function<void(const SystemEvent&)> fn;
};
struct EventState {
  std::vector<FrameListener> frame;
  std::vector<KeyListener> key;
  std::vector<SystemListener> system;
};

struct TouchTrack {
  float xStart = 0, yStart = 0;
  std::weak_ptr<DisplayObject> focus;
  bool moved = false;  // left the tap radius
  std::vector<std::function<void(const TouchEvent&)>> onEnd;  // display::whenTouchEnds
};

struct OwnerNode {
  uint64_t parent = 0;
  std::string label;
  bool paused = false;
};

// What a service outside the core (the network) does when an owner's tree is paused, resumed or cancelled.
struct OwnerHooks {
  std::function<void(Owner)> cancel;
  std::function<int(Owner)> count;
};

struct SceneEntry {
  scene::Factory factory;
  std::shared_ptr<Scene> obj;
  Owner owner;
};

struct SceneManagerState {
  std::map<std::string, SceneEntry> scenes;
  std::string current, previous;
  // A fade in progress.
  bool changing = false;
  std::string fadeFrom, fadeTo;
  Thirds fadeStart = 0, fadeDuration = 0;
  bool fadeSecondHalf = false;
  Owner fadeOwner;
  uint64_t purges = 0;
  static void bind(Scene& s, Owner o, const std::string& name) {
    s.owner_ = o;
    s.name_ = name;
  }
};

struct RandomState {
  std::mt19937_64 gen{1};
  bool scripted = false;
  std::deque<double> queue;
};

struct RuntimeState {
  Runtime::Options options;
  float contentW = 320, contentH = 569;
  int64_t frame = 0;
  uint64_t nextId = 1;
  uint64_t nextSeq = 1;
  bool multitouch = false;
  int primaryTouch = -1;  // single-touch mode: the finger being delivered
  std::chrono::steady_clock::time_point startReal = std::chrono::steady_clock::now();
  // The millisecond clock leaves out time away: while suspended it moves only with the frames that run.
  struct Away {
    bool suspended = false;
    double rawAt = 0, frameAt = 0;  // the raw clock and the frame time at the suspend
    double total = 0;               // raw time away so far
  } away;

  std::shared_ptr<Group> stage;
  std::vector<InputEvent> input;
  std::unordered_map<int, TouchTrack> touches;
  // The playing sprites, in creation order; a sprite joins when it plays and leaves once it stops.
  struct PlayingSprite {
    uint64_t serial = 0;
    std::weak_ptr<Sprite> sprite;
  };
  std::vector<PlayingSprite> sprites;
  std::vector<PlayingSprite> spritesStarted;  // started while the sprite phase runs: joined after it
  bool spritesRunning = false;
  uint64_t groupRemovals = 0;  // groups removed so far (with their children)
  display::TextMeasurer measurer;

  TimerState timers;
  TransitionState transitions;
  EventState events;
  SceneManagerState scenes;
  RandomState random;

  std::vector<std::function<void()>> networkHooks, renderHooks;
  UnconsumedKeyHandler unconsumedKey;
  std::unordered_map<uint64_t, OwnerNode> owners;
  int pausedOwners = 0;  // none paused: nothing is held, without a walk up the tree
  std::vector<OwnerHooks> ownerHooks;
  std::vector<std::weak_ptr<DisplayObject>> ownedTouch;  // objects whose listeners carry an owner

  Thirds now() const { return frame * kThirdsPerFrame; }
  uint64_t id() { return nextId++; }
};

RuntimeState& rs();  // the current runtime's state

// Per-frame phases implemented by the modules.
void dispatchInput(RuntimeState& s, const InputEvent& e);
// The millisecond clock stops at a suspend and goes on at the resume.
void suspendClock(RuntimeState& s);
void resumeClock(RuntimeState& s);
void runTimers(RuntimeState& s);
void runTransitions(RuntimeState& s);
void runSceneFade(RuntimeState& s);
// The views of the scenes a fade runs between, while it runs (null where there is none).
struct FadingViews {
  const Group* from = nullptr;
  const Group* to = nullptr;
};
FadingViews fadingViews(const RuntimeState& s);
void runSprites(RuntimeState& s);
void runFrameListeners(RuntimeState& s);
void releaseFocusOf(RuntimeState& s, const DisplayObject* obj);

// Owner tree. Owner{} and unknown owners are roots that are never paused.
bool ownerHeld(const RuntimeState& s, Owner o);
bool ownerUnder(const RuntimeState& s, Owner o, Owner root);
// Bring a timer's or transition's paused state in line with its handle's and its owners' pauses.
void refreshTimer(RuntimeState& s, TimerRec& t);
void refreshTransition(RuntimeState& s, TransitionRec& r);
void cancelOwnedTouch(RuntimeState& s, Owner root);
int countOwnedTouch(RuntimeState& s, Owner root);

}  // namespace pf
