#include "tools/monkey/Monkey.hpp"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "game/global1.hpp"
#include "game/requests.hpp"
#include "game/sceneNames.hpp"
#include "game/start.hpp"
#include "platform/audio.hpp"
#include "platform/detail/state.hpp"
#include "platform/events.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/system.hpp"
#include "platform/textfield.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace monkey {
namespace {

namespace hl = pf::headless;

// How far a count may rise over its first arrivals home before the run counts it as growing.
const std::map<std::string, long> kSlack = {
    {"nodes", 48}, {"owners", 8},  {"timers", 8},  {"transitions", 8}, {"listeners", 4},
    {"sprites", 8}, {"channels", 4}, {"touches", 2}, {"ownedTouch", 16},
};
// Arrivals 1 to 3 may only raise the baseline; from the fourth on the counts are checked against
// it.
constexpr int kBaselineArrivals = 3;
constexpr int kSettleFrames = 45;

// Points an environment variable at a fresh temporary folder for the object's lifetime, then
// restores the variable and deletes the folder. The name is kept as a bare pointer, so it must
// outlive the object, as a string literal does.
class ScopedFolder {
 public:
  explicit ScopedFolder(const char* env) : env_(env) {
    std::string pattern = (std::filesystem::temp_directory_path() / "miralune-monkey-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, hence the writable buffer. On failure path_ stays
    // empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    // The old value is copied because the setenv below may invalidate getenv's pointer. hadOld_
    // tells a variable that was empty from one that was not set.
    if (const char* old = std::getenv(env)) old_ = old, hadOld_ = true;
    ::setenv(env, path_.c_str(), 1);
  }
  ~ScopedFolder() {
    if (hadOld_) ::setenv(env_, old_.c_str(), 1);
    else ::unsetenv(env_);
    // The error_code form reports a failed removal without throwing, which in a destructor would
    // end the process.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Two copies would both restore the variable and delete the same folder.
  ScopedFolder(const ScopedFolder&) = delete;
  ScopedFolder& operator=(const ScopedFolder&) = delete;

 private:
  const char* env_;
  std::string path_, old_;
  bool hadOld_ = false;
};

// Adds the object itself and all its descendants to n, so a stage without children counts 1. The
// kind test must come before the cast to Group.
void walk(const pf::DisplayObject& o, long& n) {
  ++n;
  if (o.kind == pf::ObjKind::Group)
    for (const auto& c : static_cast<const pf::Group&>(o).children()) walk(*c, n);
}

Counts measure() {
  auto& rt = pf::Runtime::current();
  auto& s = rt.state();
  Counts c;
  long nodes = 0;
  walk(pf::display::stage(), nodes);
  c.values["nodes"] = nodes;
  c.values["owners"] = static_cast<long>(rt.ownerCount());
  c.values["timers"] = pf::timer::countAll();
  c.values["transitions"] = pf::transition::countAll();
  c.values["listeners"] = pf::events::countAll() + static_cast<long>(s.events.key.size() + s.events.system.size());
  c.values["sprites"] = static_cast<long>(
      std::count_if(s.sprites.begin(), s.sprites.end(), [](const auto& w) {
        auto sp = w.sprite.lock();
        return sp && !sp->isRemoved();
      }));
  long channels = 0;
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch) channels += pf::audio::isChannelActive(ch) ? 1 : 0;
  c.values["channels"] = channels;
  c.values["touches"] = static_cast<long>(s.touches.size());
  c.values["ownedTouch"] = static_cast<long>(
      std::count_if(s.ownedTouch.begin(), s.ownedTouch.end(), [](const auto& w) {
        // A removed object listens no more; a scene object may still hold its last pieces.
        auto o = w.lock();
        return o && !o->isRemoved();
      }));
  return c;
}

std::string countsText(const Counts& c) {
  std::ostringstream out;
  for (const auto& [k, v] : c.values) out << k << "=" << v << " ";
  return out.str();
}

// Everything that answers a touch or a tap and shows, in tree order.
std::vector<std::shared_ptr<pf::DisplayObject>> touchable() {
  return hl::findAll([](const pf::DisplayObject& o) { return (o.onTouch || o.onTap) && o.visibleInEffect(); });
}

// A case-sensitive substring test: "btnClose" matches, and so does "bookmark" through "ok". False
// matches cost little, as the result only steers which object gets tapped.
bool looksLikeWayHome(const std::string& name) {
  static const char* kWords[] = {"Home", "home", "Exit", "exit", "Back", "back", "Close", "close", "Resume", "Ok", "ok"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Holds the generator, the counters and the result of one run. go() uses them up, so each run
// needs a new object.
class Run {
 public:
  explicit Run(const Options& o) : o_(o), rng_(o.seed) {}

  Result go() {
    // Declared before the service, the folders are destroyed after it, on the early return too.
    ScopedFolder docs("MIRALUNE_DOCUMENTS");
    ScopedFolder temp("MIRALUNE_TEMP");
    ::setenv("MIRALUNE_DEVICE_ID", ("monkey-" + std::to_string(o_.seed)).c_str(), 1);

    gs::LocalService service;
    gs::Options so;
    so.idleTimeout = std::chrono::seconds(5);
    auto ports = service.start(so);
    if (!ports) return fail("the local game service did not start");
    pf::settings::setOverride("ip", "127.0.0.1");
    pf::settings::setOverride("zethBank", "http://127.0.0.1:" + std::to_string(ports->maker) + "/");
    game::setPortOverride(std::to_string(ports->game));

    // Every other seed starts on a device the service knows without a name: the start-up asks for one.
    if (o_.seed % 2 == 0) knownWithoutName();

    pf::Runtime::Options ro;
    ro.seed = o_.seed;
    ro.multitouch = true;
    auto rt = pf::Runtime::create(ro);
    // No network beyond loopback: any other address fails at once.
    pf::network::setInterceptor([](const std::string& url) -> std::optional<pf::network::Scripted> {
      if (url.rfind("http://127.0.0.1:", 0) == 0) return std::nullopt;
      pf::network::Scripted refused;
      refused.isError = true;
      return refused;
    });

    game::start();
    // afterAction() can clear ok, which stops the loop. The action is counted first, so a failure
    // in the very first one is reported as action 1.
    while (result_.ok && result_.actions < o_.actions) {
      act();
      ++result_.actions;
      afterAction();
    }
    // The last counts must be read while the runtime lives. It is then torn down before the
    // service stops, and the overrides are cleared so the next seed in this process starts without
    // them.
    result_.last = measure();
    pf::network::setInterceptor(nullptr);
    rt.reset();
    service.stop();
    pf::settings::clearOverrides();
    game::setPortOverride(std::nullopt);
    return result_;
  }

 private:
  // Both ends are included, so a pick from a list passes size - 1.
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Reaches 8 units past either edge: for a width of 320 the range is -8 to 328, so some touches
  // land just off the content.
  float coord(float size) { return std::uniform_real_distribution<float>(-8.f, size + 8.f)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Records the failure with what is needed to find it again, and returns the result so that go()
  // can pass it straight on. It reads the current scene and, when verbose, dumps the display tree
  // before anything is torn down.
  Result fail(std::string why) {
    if (o_.verbose) std::fprintf(stderr, "%s\n", hl::dumpTree().c_str());
    result_.ok = false;
    result_.failure = std::move(why) + " (seed " + std::to_string(o_.seed) + ", action " +
                      std::to_string(result_.actions) + ", scene \"" + pf::scene::getCurrentSceneName() + "\")";
    return result_;
  }

  // Sends one blocking GetInfo request for this device, with no name given. The runtime made here
  // serves to build the address and is gone before go() creates the one the game plays on. A
  // failed request does not stop the run; verbose output shows its codes.
  void knownWithoutName() {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    const std::string url = game::requests::gameAddress("GetInfo", game::requests::getInfoText(pf::system::deviceId()));
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Keeps curl from collapsing "/./" and "/../" in the path, so the address goes out as it was
    // built.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    // Discards the body. Returning less than size * n would make curl abort with a write error.
    // The plus turns the lambda into the plain function pointer this variadic call needs.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (o_.verbose) std::fprintf(stderr, "monkey %llu: device made known: %d %ld\n", static_cast<unsigned long long>(o_.seed), code, status);
  }

  // Frames, with a little real time while requests are out, so the loopback answers come.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      hl::step();
      ++result_.frames;
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  // Every touch begun by an input method is also ended by it, so the next action can use finger 1
  // again. The extra frame lets the release be handled first.
  void tapAt(float x, float y, int hold) {
    countTouch();
    hl::touch(1, pf::TouchPhase::Began, x, y);
    frames(hold);
    hl::touch(1, pf::TouchPhase::Ended, x, y);
    frames(1);
  }

  // Called before the touch is sent, so the fade test sees the scene as the finger lands.
  void countTouch() {
    ++result_.touches;
    if (pf::scene::isChanging()) ++result_.touchesDuringFades;
  }

  // Picks among touchable objects that satisfy prefer, falls back to all touchable ones if none
  // does, and to a random point if nothing is touchable. A null prefer accepts everything.
  void tapSomething(const std::function<bool(const pf::DisplayObject&)>& prefer) {
    auto all = touchable();
    std::vector<std::shared_ptr<pf::DisplayObject>> chosen;
    for (auto& o : all)
      if (!prefer || prefer(*o)) chosen.push_back(o);
    if (chosen.empty()) chosen = std::move(all);
    if (chosen.empty()) return tapAt(coord(W()), coord(H()), 1);
    auto& target = chosen[static_cast<size_t>(uniform(0, static_cast<int>(chosen.size()) - 1))];
    const pf::Point c = hl::centreOf(target);
    // Hold long enough, often, for a button's spring to end on the press.
    tapAt(c.x, c.y, chance(0.5) ? uniform(1, 3) : uniform(10, 16));
  }

  void drag() {
    ++result_.drags;
    countTouch();
    float x = coord(W()), y = coord(H());
    hl::touch(1, pf::TouchPhase::Began, x, y);
    frames(1);
    const int moves = uniform(2, 8);
    // The whole distance is split evenly over the moves: dx = 100 with 4 moves gives 25 per frame.
    // The path may run off the screen.
    const float dx = static_cast<float>(uniform(-220, 220)), dy = static_cast<float>(uniform(-220, 220));
    for (int i = 0; i < moves; ++i) {
      x += dx / static_cast<float>(moves);
      y += dy / static_cast<float>(moves);
      hl::touch(1, pf::TouchPhase::Moved, x, y);
      frames(1);
    }
    hl::touch(1, chance(0.1) ? pf::TouchPhase::Cancelled : pf::TouchPhase::Ended, x, y);
    frames(1);
  }

  void twoFingers() {
    ++result_.multitouches;
    countTouch();
    countTouch();
    const float x1 = coord(W()), y1 = coord(H()), x2 = coord(W()), y2 = coord(H());
    hl::touch(1, pf::TouchPhase::Began, x1, y1);
    hl::touch(2, pf::TouchPhase::Began, x2, y2);
    frames(1);
    hl::touch(2, pf::TouchPhase::Moved, x2 + 20, y2 - 15);
    hl::touch(1, pf::TouchPhase::Moved, x1 - 10, y1 + 25);
    frames(uniform(1, 4));
    // Either finger may leave first.
    const int first = chance(0.5) ? 1 : 2;
    // Each finger lifts where its last move left it. With first = 2, finger 2 ends at x2 + 20, y2
    // - 15, and 3 - first then lifts finger 1 at x1 - 10, y1 + 25.
    hl::touch(first, pf::TouchPhase::Ended, first == 1 ? x1 - 10 : x2 + 20, first == 1 ? y1 + 25 : y2 - 15);
    frames(1);
    hl::touch(3 - first, pf::TouchPhase::Ended, first == 1 ? x2 + 20 : x1 - 10, first == 1 ? y2 - 15 : y1 + 25);
    frames(1);
  }

  void back() {
    ++result_.backKeys;
    hl::key("back", "down");
    hl::key("back", "up");
    frames(1);
  }

  void suspendResume() {
    ++result_.suspends;
    hl::systemEvent("applicationSuspend");
    // Frames go on between the two events, so work done while suspended gets exercised as well.
    frames(uniform(1, 5));
    hl::systemEvent("applicationResume");
    frames(1);
  }

  std::string name() {
    // Mixes plain names with awkward ones: a separator, a line break, a terminal escape, blanks,
    // nothing, accented and CJK text, and 40 digits.
    static const char* kNames[] = {"Lan", "Mai Anh", "a|b", "名前", "x\ny", "\x1b[2J", "   ", "",
                                   "Nguyễn Thị Minh Khai", "0123456789012345678901234567890123456789"};
    std::string n = kNames[uniform(0, static_cast<int>(std::size(kNames)) - 1)];
    if (chance(0.2)) n += std::to_string(uniform(0, 999));
    return n;
  }

  void type() {
    auto field = pf::textfield::keyboardFocus();
    if (!field) {
      // A field on show takes the keyboard when touched.
      auto fields = hl::findAll([](const pf::DisplayObject& o) {
        return dynamic_cast<const pf::TextField*>(&o) != nullptr && o.visibleInEffect();
      });
      if (fields.empty()) return tapSomething(nullptr);
      const pf::Point c = hl::centreOf(fields[static_cast<size_t>(uniform(0, static_cast<int>(fields.size()) - 1))]);
      // This action only touches the field. Typing comes in a later action, if the field then has
      // the keyboard, and only that counts in typedNames.
      return tapAt(c.x, c.y, 1);
    }
    ++result_.typedNames;
    if (chance(0.3)) field->setText("");
    pf::textfield::typeText(field, name());
    frames(1);
    if (chance(0.6)) pf::textfield::submit(field);
    frames(1);
  }

  // From home, the next registered scene in name order (the list is the registry's).
  void jump() {
    const auto& scenes = pf::Runtime::current().state().scenes.scenes;
    if (scenes.empty()) return;
    // Goes round the registry in order: with scenes a, b and c, a last jump to b leads to c, and
    // the next wraps to a.
    auto it = scenes.upper_bound(lastJump_);
    if (it == scenes.end()) it = scenes.begin();
    lastJump_ = it->first;
    ++result_.jumps;
    pf::scene::gotoScene(lastJump_, chance(0.5) ? pf::scene::Change::fade(uniform(100, 500)) : pf::scene::Change{});
    frames(1);
  }

  void act() {
    if (homing_ > 0) {
      --homing_;
      // On the look for home, 3 in 10 actions press back, 5 tap something named like a way out,
      // and 2 tap anything touchable, for scenes whose exit has another name.
      const int k = uniform(0, 9);
      if (k < 3) back();
      else if (k < 8) tapSomething([](const pf::DisplayObject& o) { return looksLikeWayHome(o.name); });
      else tapSomething(nullptr);
      frames(uniform(1, 10));
      return;
    }
    // A field with the keyboard gets typed into as a player would, often.
    if (pf::textfield::keyboardFocus() && chance(0.5)) return type();
    // The limits are running totals, so each share is the gap to the one before: 42 to 54 is 12 in
    // 100 for a tap anywhere, and k = 60 drags. A new band shifts those after it.
    const int k = uniform(0, 99);
    if (k < 42) tapSomething(nullptr);
    else if (k < 54) tapAt(coord(W()), coord(H()), uniform(1, 3));
    else if (k < 64) drag();
    else if (k < 69) twoFingers();
    else if (k < 72) back();
    else if (k < 74) suspendResume();
    else if (k < 80) type();
    else frames(uniform(1, 30));
  }

  void afterAction() {
    const std::string scene = pf::scene::getCurrentSceneName();
    // The scene is sampled once per action, so one entered and left within a single action is not
    // recorded.
    if (scene != lastScene_) {
      ++result_.scenesEntered[scene];
      lastScene_ = scene;
    }
    const bool atHome = scene == game::scenes::kHome && !pf::scene::isChanging();
    ++sinceJump_;
    // Only the change from away to home counts as an arrival; staying there does not measure
    // again. A scene still changing is not yet home.
    if (atHome && !wasHome_) arrivedHome();
    wasHome_ = atHome;
    if (!result_.ok) return;
    if (atHome) {
      sinceHome_ = 0;
      homing_ = 0;
      // A jump leaves the hub as a player can: with no popup over it.
      if (sinceJump_ >= o_.jumpEvery && hl::findAllByName("modalBackdrop").empty()) {
        // Reset only when the jump is made, so one held up by a popup stays due until the hub is
        // bare.
        sinceJump_ = 0;
        jump();
      }
      return;
    }
    ++sinceHome_;
    // The equality starts homing once per absence. With the defaults it begins after 3000 actions
    // away, lasts 600, and the run fails at action 3601 if home is still not reached.
    if (sinceHome_ == o_.homeWithin) homing_ = o_.homingActions;
    if (sinceHome_ > o_.homeWithin + o_.homingActions) fail("no way home found in " + std::to_string(sinceHome_) + " actions");
  }

  void arrivedHome() {
    ++result_.arrivalsHome;
    frames(kSettleFrames);  // what the arrival started ends
    // The settling frames may have led on to another scene, whose counts would say nothing about
    // home.
    if (pf::scene::getCurrentSceneName() != game::scenes::kHome) return;
    // A popup standing over the hub is no growth: the counts are taken at a bare hub.
    if (!hl::findAllByName("modalBackdrop").empty()) return;
    const Counts now = measure();
    if (o_.verbose) std::fprintf(stderr, "monkey %llu: home #%d at action %d: %s\n", static_cast<unsigned long long>(o_.seed),
                                 result_.arrivalsHome, result_.actions, countsText(now).c_str());
    if (result_.arrivalsHome <= kBaselineArrivals) {
      // Keeps the highest value per count: node counts of 210, 198 and 220 give a baseline of 220.
      for (const auto& [k, v] : now.values) result_.baseline.values[k] = std::max(result_.baseline.values[k], v);
      knownScenes_ = result_.scenesEntered.size();
      return;
    }
    // A scene object lives for the run, and so do the owners it makes at its first creation: a scene
    // entered for the first time since the last arrival home raises the owners' baseline.
    if (result_.scenesEntered.size() > knownScenes_) {
      long& owners = result_.baseline.values["owners"];
      owners = std::max(owners, now.values.count("owners") ? now.values.at("owners") : 0L);
      knownScenes_ = result_.scenesEntered.size();
    }
    for (const auto& [k, v] : now.values) {
      const long base = result_.baseline.values[k];
      // The baseline does not follow later arrivals, so slow growth adds up. With 30 owners at
      // first and a slack of 8, 38 passes and 39 fails, even if they came one at a time.
      if (v > base + kSlack.at(k)) {
        fail(k + " grew from " + std::to_string(base) + " to " + std::to_string(v) + " between arrivals home (" +
             countsText(now) + ")");
        return;
      }
    }
  }

  float W() const { return pf::display::contentWidth(); }
  float H() const { return pf::display::contentHeight(); }

  Options o_;
  size_t knownScenes_ = 0;  // scenes entered by the last arrival home
  std::mt19937_64 rng_;
  Result result_;
  std::string lastScene_, lastJump_;
  bool wasHome_ = false;
  // All three count actions: since home was last seen, since the last jump, and still left in the
  // look for the way home.
  int sinceHome_ = 0, sinceJump_ = 0, homing_ = 0;
};

}  // namespace

Result run(const Options& options) { return Run(options).go(); }

// A run whose service did not start never measured anything, so both count lines come out empty.
std::string describe(const Result& r) {
  std::ostringstream out;
  out << (r.ok ? "ok" : "FAILED: " + r.failure) << "\n"
      << "  actions " << r.actions << ", frames " << r.frames << ", arrivals home " << r.arrivalsHome << ", touches "
      << r.touches << " (" << r.touchesDuringFades << " during fades), drags " << r.drags << ", two-finger "
      << r.multitouches << ", back keys " << r.backKeys << ", suspend/resume " << r.suspends << ", typed names "
      << r.typedNames << ", jumps " << r.jumps << "\n  scenes entered:";
  for (const auto& [name, n] : r.scenesEntered) out << " " << name << "×" << n;
  out << "\n  first arrivals: " << countsText(r.baseline) << "\n  at the end: " << countsText(r.last);
  return out.str();
}

}  // namespace monkey
