#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/detail/state.hpp"
#include "platform/log.hpp"

namespace pf {
namespace {
// Not an owner: create sets it, and the destructor resets it only while it still points at the
// object being destroyed.
Runtime* g_current = nullptr;
}

RuntimeState& rs() {
  if (!g_current) {
    log("no runtime: create one with Runtime::create before using the platform");
    std::abort();
  }
  return g_current->state();
}

std::unique_ptr<Runtime> Runtime::create(Options options) {
  if (g_current) log("a runtime already exists; the new one replaces it as current");
  auto rt = std::unique_ptr<Runtime>(new Runtime(options));
  g_current = rt.get();
  return rt;
}

Runtime::Runtime(Options o) : state_(std::make_unique<RuntimeState>()) {
  auto& s = *state_;
  s.options = o;
  s.contentW = 320;
  // A zero or negative pixel size falls back to 360 × 640, giving a content height of 569.
  int pw = o.pixelWidth > 0 ? o.pixelWidth : 360;
  int ph = o.pixelHeight > 0 ? o.pixelHeight : 640;
  // 320 × ph ÷ pw rounded up, in integers so 640/360 gives exactly ceil(568.88) = 569.
  s.contentH = static_cast<float>((320LL * ph + pw - 1) / pw);
  s.multitouch = o.multitouch;
  s.random.gen.seed(o.seed);
  s.stage = std::make_shared<Group>();
  s.stage->name = "stage";
}

Runtime& Runtime::current() {
  if (!g_current) {
    log("no runtime: create one with Runtime::create before using the platform");
    std::abort();
  }
  return *g_current;
}
bool Runtime::exists() { return g_current != nullptr; }

Runtime::~Runtime() {
  // Drop the display tree and callbacks while this runtime is still current, so destructors that
  // touch the platform find it.
  auto& s = *state_;
  s.timers.timers.clear();
  s.transitions.transitions.clear();
  s.events = {};
  s.scenes.scenes.clear();
  if (s.stage) s.stage->removeAll();
  // Services go after the timers, events and display tree, so a destructor running above can still
  // reach them.
  services_.clear();
  // A later create may have made another runtime current; destroying the older one must leave that
  // pointer alone.
  if (g_current == this) g_current = nullptr;
}

// The counter moves before input is handled, so the phases of one frame share one index.
void Runtime::runFrame() {
  auto& s = *state_;
  ++s.frame;
  // 1. input, in arrival order; handlers may queue more, which waits for the next frame.
  auto input = std::move(s.input);
  // A moved-from container has no guaranteed contents; clearing it makes sure that handlers queue
  // onto an empty one.
  s.input.clear();
  for (const auto& e : input) dispatchInput(s, e);
  // 2. network completions
  for (size_t i = 0; i < s.networkHooks.size(); ++i) s.networkHooks[i]();
  // 3. timers
  runTimers(s);
  // 4. transitions, and the scene fade drawn by them
  runTransitions(s);
  runSceneFade(s);
  // 5. sprites
  runSprites(s);
  // 6. per-frame listeners
  runFrameListeners(s);
  // 7. render
  for (size_t i = 0; i < s.renderHooks.size(); ++i) s.renderHooks[i]();
}

int64_t Runtime::frameIndex() const { return state_->frame; }
Thirds Runtime::now() const { return state_->now(); }
namespace {
double rawClock(const RuntimeState& s) {
  if (!s.options.realClock) return thirdsToMs(s.now());
  if (s.options.wallClock) return s.options.wallClock();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.startReal).count();
}
}  // namespace

void suspendClock(RuntimeState& s) {
  if (s.away.suspended) return;
  s.away = {true, rawClock(s), thirdsToMs(s.now()), s.away.total};
}

void resumeClock(RuntimeState& s) {
  if (!s.away.suspended) return;
  const double raw = rawClock(s) - s.away.rawAt, frames = thirdsToMs(s.now()) - s.away.frameAt;
  s.away.total += std::max(0.0, raw - frames);
  s.away.suspended = false;
}

double Runtime::getTimer() const {
  const auto& a = state_->away;
  if (a.suspended) return a.rawAt - a.total + (frameTimeMs() - a.frameAt);
  return rawClock(*state_) - a.total;
}
float Runtime::contentWidth() const { return state_->contentW; }
float Runtime::contentHeight() const { return state_->contentH; }
const Runtime::Options& Runtime::options() const { return state_->options; }
bool Runtime::multitouch() const { return state_->multitouch; }
void Runtime::setMultitouch(bool on) { state_->multitouch = on; }
void Runtime::pushInput(InputEvent e) { state_->input.push_back(std::move(e)); }
void Runtime::addHook(Hook hook, std::function<void()> fn) {
  (hook == Hook::Network ? state_->networkHooks : state_->renderHooks).push_back(std::move(fn));
}
void Runtime::setUnconsumedKeyHandler(UnconsumedKeyHandler h) { state_->unconsumedKey = std::move(h); }

// The node stores the parent's id, which links owners into a tree; a default parent makes a root.
Owner Runtime::newOwner(std::string label, Owner parent) {
  Owner o{state_->id()};
  state_->owners[o.id] = OwnerNode{parent.id, std::move(label), false};
  return o;
}
size_t Runtime::ownerCount() const { return state_->owners.size(); }
std::string Runtime::ownerLabel(Owner o) const {
  auto it = state_->owners.find(o.id);
  return it == state_->owners.end() ? std::string() : it->second.label;
}

double getTimer() { return Runtime::current().getTimer(); }

}  // namespace pf
