#include "game/popup/popupPause.hpp"

#include "game/popup/popupCommon.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "game/sceneNames.hpp"

namespace game::popupPause {

namespace {

struct ModuleState {
  SceneOptions option;
  std::weak_ptr<Popup> newest;
};
ModuleState& state() { return pf::Runtime::current().service<ModuleState>(); }

constexpr double kLockTickMs = 100;

void removeGroup(const Popup& p) {
  if (auto g = p.group.lock()) g->removeSelf();
}

// Slides the popup out; then removes it and runs after.
void slideThen(const std::shared_ptr<Popup>& p, std::function<void()> after) {
  auto g = p->group.lock();
  if (!g) return;
  // Set before the slide starts, so a second tap on a button while the popup moves does nothing.
  p->leaving = true;
  popup::slideOut(p->owner, g, [p, after = std::move(after)] {
    // Removal waits for the end of the slide because it releases the owner the slide runs under.
    // The function comes last, with the popup already gone.
    removeGroup(*p);
    if (after) after();
  });
}

}  // namespace

SceneOptions& option() { return state().option; }

std::shared_ptr<Popup> latest() { return state().newest.lock(); }

std::shared_ptr<pf::Group> make(std::function<void()> onResume, std::function<void()> onReplay) {
  // 1.
  option() = SceneOptions{};
  option().params = G.results;

  auto p = std::make_shared<Popup>();
  p->owner = pf::Runtime::current().newOwner("popup.popupPause");
  p->gui = popupPauseGui::make();
  p->onResume = std::move(onResume);
  p->onReplay = std::move(onReplay);
  state().newest = p;
  const popupPauseGui& gui = p->gui;

  // 2. Bottom to top.
  auto g = std::make_shared<popup::PopupGroup>(p->owner);  // not inserted: the caller places it
  g->name = kGroupName;
  p->group = g;
  popup::modalBackdrop(g.get());
  popup::image(g.get(), gui.bg)->name = "bg";
  popup::image(g.get(), gui.pauseAva)->name = "pauseAva";

  popup::imageButton(g.get(), gui.btnHome, p->owner, [p](const pf::TouchEvent&) {
    if (!p->unlocked || p->leaving) return;
    removeGroup(*p);
    pf::audio::stop(0);
    pf::scene::gotoScene(scenes::kHome, option().change);
  })->name = "btnHome";
  popup::imageButton(g.get(), gui.btnResume, p->owner, [p](const pf::TouchEvent&) {
    if (!p->unlocked || p->leaving) return;
    slideThen(p, [p] {
      if (p->onResume) p->onResume();
    });
  })->name = "btnResume";
  popup::imageButton(g.get(), gui.btnReplay, p->owner, [p](const pf::TouchEvent&) {
    if (!p->unlocked || p->leaving) return;
    slideThen(p, [p] {
      pf::audio::stop(0);
      if (p->onReplay) p->onReplay();
    });
  })->name = "btnReplay";
  popup::imageButton(g.get(), gui.btnExit, p->owner, [p](const pf::TouchEvent&) {
    if (p->leaving) return;
    slideThen(p, nullptr);
    if (p->onResume) p->onResume();
  })->name = "btnExit";

  // 3. The lock: open once the countdown falls below 0, at the 6th tick.
  p->lockTimer = pf::timer::performWithDelay(
      p->owner, kLockTickMs,
      [p](const pf::TimerEvent&) {
        p->countdown -= 100;
        if (p->countdown < 0) {
          pf::timer::cancel(p->lockTimer);
          p->unlocked = true;
        }
      },
      0);

  return g;
}

}  // namespace game::popupPause
