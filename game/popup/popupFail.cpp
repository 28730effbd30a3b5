#include "game/popup/popupFail.hpp"

#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/popup/sfx.hpp"
#include "game/ui.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "game/sceneNames.hpp"

namespace game::popupFail {

namespace {

struct Newest {
  std::weak_ptr<Popup> popup;
};
std::weak_ptr<Popup>& newest() { return pf::Runtime::current().service<Newest>().popup; }

constexpr double kCutDelayMs = 100;
constexpr double kLockTickMs = 100;
constexpr double kSmileMs = 1500;
constexpr double kHomeFadeMs = 200;

}  // namespace

std::shared_ptr<Popup> latest() { return newest().lock(); }

std::shared_ptr<pf::Group> make(std::optional<double>, int, std::function<void()> onReplay) {
  auto p = std::make_shared<Popup>();
  p->owner = pf::Runtime::current().newOwner("popup.popupFail");
  p->gui = popupFailGui::make();
  p->onReplay = std::move(onReplay);
  newest() = p;
  const popupFailGui& gui = p->gui;

  // 1. Bottom to top.
  auto g = std::make_shared<popup::PopupGroup>(p->owner);  // not inserted: the caller places it
  g->name = kGroupName;
  p->group = g;
  popup::modalBackdrop(g.get());
  popup::image(g.get(), gui.bg)->name = "bg";
  auto angry = popup::image(g.get(), gui.angryFace);
  angry->name = "angryFace";
  auto smile = popup::image(g.get(), gui.smileFace);
  smile->name = "smileFace";
  smile->alpha = 0;
  auto cut = popup::image(g.get(), gui.cut);
  cut->name = "cut";
  p->angryFace = angry;
  p->smileFace = smile;
  p->cut = cut;

  auto home = popup::imageButton(g.get(), gui.btnHome, p->owner, [p](const pf::TouchEvent&) {
    if (!p->unlocked) return;
    if (auto gg = p->group.lock()) gg->removeSelf();
    pf::scene::gotoScene(scenes::kHome, pf::scene::Change::fade(kHomeFadeMs));
  });
  home->name = "btnHome";
  auto replay = popup::imageButton(g.get(), gui.btnReplay, p->owner, [p](const pf::TouchEvent&) {
    if (!p->unlocked) return;
    if (auto gg = p->group.lock()) gg->removeSelf();
    if (p->onReplay) p->onReplay();
  });
  replay->name = "btnReplay";

  // 2. Silence.
  pf::audio::stop(0);

  // 3. The scissors, when sound is on now.
  if (G.configs.sound) {
    pf::timer::performWithDelay(p->owner, kCutDelayMs,
                                [](const pf::TimerEvent&) { popup::sfx::playAlways(popup::sfx::table().cutSound); });
  }

  // 4. The lock: open once the countdown falls below 0, at the 16th tick.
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

  // 5. The smile.
  pf::timer::performWithDelay(p->owner, kSmileMs, [p](const pf::TimerEvent&) {
    if (auto o = p->smileFace.lock()) o->alpha = 1;
    if (auto o = p->angryFace.lock()) o->alpha = 0;
    if (auto o = p->cut.lock()) o->alpha = 0;
  });

  return g;
}

}  // namespace game::popupFail
