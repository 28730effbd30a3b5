#pragma once
// Scene manager. A scene is an object registered by name that lives for the run; its view is built by
// create and removed by a purge, which also cancels everything under its owner's tree (timers,
// transitions, listeners, owned touch listeners, requests).
//
// gotoScene(name, "fade", ms) runs, in this order:
//   1. current := name, previous := the scene left;
//   2. create on the new scene if it has no view (its view is made first, hidden);
//   3. exit on the scene left;
//   4. the fade: the old view's alpha 1 -> 0 over the first half, then the new view's 0 -> 1 over the
//      second half (touches are not delivered meanwhile); with no effect or a time of 0 it is immediate.
//      A view in a fade is drawn as the one picture it makes: whole, then darkened towards the clear
//      colour by one less its alpha, so what it covers within itself stays covered (and what the stage
//      holds beneath it with it); what lies above it keeps its own alpha;
//   5. enter on the new scene, after the fade.
// A gotoScene during a fade finishes that fade at once (its enter runs) before starting.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display.hpp"
#include "platform/types.hpp"

namespace pf {

struct SceneEvent {
  std::string name;
  std::string previous;
};

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(SceneEvent&) {}
  virtual void enter(SceneEvent&) {}
  virtual void exit(SceneEvent&) {}
  virtual void destroy(SceneEvent&) {}

  std::shared_ptr<Group> view;  // null while purged
  Owner owner() const { return owner_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend struct SceneManagerState;
  Owner owner_;
  std::string name_;
};

namespace scene {
using Factory = std::function<std::shared_ptr<Scene>()>;

// How gotoScene changes scenes.
enum class Effect { None, Fade };
struct Change {
  Effect effect = Effect::None;
  double ms = 0;
  static Change fade(double ms) { return {Effect::Fade, ms}; }
  static Change none() { return {}; }
};

void registerScene(const std::string& name, Factory factory);
bool isRegistered(const std::string& name);
// The scene object (made on first use); null when not registered.
std::shared_ptr<Scene> get(const std::string& name);
void gotoScene(const std::string& name, Change change = {});
// By effect name ("fade", or "" for none); any other name logs and changes at once.
void gotoScene(const std::string& name, const std::string& effect, double timeMs);
void purgeScene(const std::string& name);
void removeScene(const std::string& name);
// How many scene views purges have removed in this run (caches drop what only those views used).
uint64_t purgeCount();  // purge and drop the object; a later visit makes a new one
std::string getPrevious();
std::string getCurrentSceneName();
bool isChanging();
}  // namespace scene

}  // namespace pf
