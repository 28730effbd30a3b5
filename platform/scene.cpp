#include "platform/scene.hpp"

#include "platform/detail/state.hpp"
#include "platform/events.hpp"
#include "platform/log.hpp"
#include "platform/owner.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace pf {
namespace {

SceneEntry* entry(const std::string& name) {
  auto& m = rs().scenes.scenes;
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

// Makes the object on first use and binds it to its owner and name. When the factory yields null
// nothing is stored, so the next call tries again.
Scene* object(const std::string& name) {
  SceneEntry* e = entry(name);
  if (!e) return nullptr;
  if (!e->obj) {
    e->obj = e->factory ? e->factory() : nullptr;
    if (e->obj) SceneManagerState::bind(*e->obj, e->owner, name);
  }
  return e->obj.get();
}

void finishChange(RuntimeState& s) {
  auto& sm = s.scenes;
  if (!sm.changing) return;
  // Cleared before enter runs, so a gotoScene made inside enter starts a new change instead of
  // finishing this one twice.
  sm.changing = false;
  Scene* from = sm.fadeFrom.empty() ? nullptr : object(sm.fadeFrom);
  if (from && from->view && sm.fadeFrom != sm.current) {
    from->view->isVisible = false;
    // The hidden view gets full alpha back, ready for its next showing.
    from->view->alpha = 1;
  }
  Scene* to = object(sm.fadeTo);
  if (!to) return;
  if (to->view) {
    to->view->isVisible = true;
    to->view->alpha = 1;
  }
  SceneEvent ev{sm.fadeTo, sm.previous};
  to->enter(ev);
}

}  // namespace

// Times are in thirds of a millisecond: a 400 ms fade is 1200, its half 600. At 300 the old view's
// alpha is 0.5; at 900 the new view's is (900 - 600) / 600 = 0.5. An odd duration gives the extra
// third to the second half.
void runSceneFade(RuntimeState& s) {
  auto& sm = s.scenes;
  if (!sm.changing) return;
  Thirds elapsed = s.now() - sm.fadeStart;
  Thirds half = sm.fadeDuration / 2;
  Scene* from = sm.fadeFrom.empty() ? nullptr : object(sm.fadeFrom);
  Scene* to = object(sm.fadeTo);
  if (elapsed >= sm.fadeDuration) {
    finishChange(s);
    return;
  }
  if (elapsed < half) {
    if (from && from->view) from->view->alpha = 1.0f - float(elapsed) / float(std::max<Thirds>(1, half));
  } else {
    if (from && from->view) from->view->isVisible = false;
    if (to && to->view) {
      to->view->isVisible = true;
      to->view->alpha = float(elapsed - half) / float(std::max<Thirds>(1, sm.fadeDuration - half));
    }
  }
}

FadingViews fadingViews(const RuntimeState& s) {
  const auto& sm = s.scenes;
  if (!sm.changing) return {};
  auto viewOf = [&](const std::string& name) -> const Group* {
    auto it = sm.scenes.find(name);
    return it == sm.scenes.end() || !it->second.obj ? nullptr : it->second.obj->view.get();
  };
  return {sm.fadeFrom.empty() ? nullptr : viewOf(sm.fadeFrom), viewOf(sm.fadeTo)};
}

namespace scene {

void registerScene(const std::string& name, Factory factory) {
  auto& s = rs();
  auto& e = s.scenes.scenes[name];
  e.factory = std::move(factory);
  // Registering a name again swaps the factory but keeps the owner and any object already made.
  if (!e.owner) e.owner = Runtime::current().newOwner(name);
}

bool isRegistered(const std::string& name) { return entry(name) != nullptr; }

std::shared_ptr<Scene> get(const std::string& name) {
  object(name);
  SceneEntry* e = entry(name);
  return e ? e->obj : nullptr;
}

void gotoScene(const std::string& name, const std::string& effect, double timeMs) {
  if (effect != "fade" && !effect.empty()) log("gotoScene: no effect named \"" + effect + "\"");
  gotoScene(name, effect == "fade" ? Change::fade(timeMs) : Change::none());
}

void gotoScene(const std::string& name, Change change) {
  auto& s = rs();
  auto& sm = s.scenes;
  if (!entry(name)) {
    log("gotoScene: no scene named \"" + name + "\"");
    return;
  }
  // Comes before the name check because the enter it runs may itself change the current scene.
  if (sm.changing) finishChange(s);
  if (name == sm.current) {
    log("gotoScene: \"" + name + "\" is already the current scene");
    return;
  }
  Scene* to = object(name);
  if (!to) {
    log("gotoScene: scene \"" + name + "\" could not be made");
    return;
  }
  std::string from = sm.current;
  sm.previous = from;
  // Set before create and exit so that a redirect from either handler shows up as a different
  // current name.
  sm.current = name;
  if (!to->view) {
    to->view = display::newGroup();
    to->view->name = name;
    to->view->isVisible = false;
    SceneEvent ev{name, from};
    to->create(ev);
    if (sm.current != name) return;  // create went elsewhere
  } else {
    to->view->toFront();
    to->view->isVisible = false;
  }
  if (Scene* old = from.empty() ? nullptr : object(from)) {
    SceneEvent ev{from, from};
    old->exit(ev);
    if (sm.current != name) return;  // exit went elsewhere
  }
  sm.changing = true;
  sm.fadeFrom = from;
  sm.fadeTo = name;
  sm.fadeStart = s.now();
  sm.fadeDuration = change.effect == Effect::Fade ? msToThirds(change.ms) : 0;
  // Without a fade, enter runs before gotoScene returns; otherwise runSceneFade finishes the
  // change in a later frame.
  if (sm.fadeDuration <= 0) finishChange(s);
}

void purgeScene(const std::string& name) {
  auto& s = rs();
  SceneEntry* e = entry(name);
  if (!e || !e->obj || !e->obj->view) return;
  if (name == s.scenes.current) {
    log("purgeScene: \"" + name + "\" is the current scene and stays");
    return;
  }
  Scene& sc = *e->obj;
  SceneEvent ev{name, s.scenes.previous};
  sc.destroy(ev);
  owner::cancel(e->owner);  // the whole tree: children's timers, listeners and requests too
  if (sc.view) {
    auto v = std::move(sc.view);
    sc.view = nullptr;
    v->removeSelf();
    ++s.scenes.purges;
  }
}

uint64_t purgeCount() { return rs().scenes.purges; }

void removeScene(const std::string& name) {
  purgeScene(name);
  SceneEntry* e = entry(name);
  // The current scene keeps its object, since purgeScene refused to purge it.
  if (e && name != rs().scenes.current) e->obj = nullptr;
}

std::string getPrevious() { return rs().scenes.previous; }
std::string getCurrentSceneName() { return rs().scenes.current; }
bool isChanging() { return rs().scenes.changing; }

}  // namespace scene
}  // namespace pf
