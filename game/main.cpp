/*
 * Starts the run and turns system events into at most one pending reminder: leaving the
 * application schedules it, returning cancels it. start() replaces the run state before making its
 * owner, because both event listeners and the notification listener hang on that owner. The scenes
 * are registered before the jump to the first of them.
 */
#include "game/main.hpp"

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/notifications.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/system.hpp"
#include "game/sceneNames.hpp"

namespace game::main {

State& state() { return pf::Runtime::current().service<State>(); }

std::string reminderText() {
  return G.configs.language == "en" ? "Miralune - Playing right now!!!" : "Miralune - Bắt đầu chơi ngay!!!";
}

void cancelReminder() {
  State& s = state();
  pf::notifications::cancelAll();
  pf::notifications::removeListener(s.notificationListener);
  s.notificationListener = {};
  s.notificationId.reset();
}

bool onKeyEvent(const pf::KeyEvent& event) {
  return event.keyName == "back" && event.phase == "up" && pf::scene::getCurrentSceneName() != scenes::kHome;
}

bool onSystemEvent(const pf::SystemEvent& event) {
  State& s = state();
  const std::string text = reminderText();
  if (event.type == "applicationExit" || event.type == "applicationSuspend") {
    // The id doubles as the pending flag, so a suspend followed by an exit schedules one reminder,
    // not two.
    if (!s.notificationId) {
      s.notificationId = pf::notifications::schedule(kReminderDelaySeconds, text, 0);
      // The listener lasts as long as the reminder, and cancelReminder() drops both together.
      s.notificationListener =
          pf::notifications::addListener(s.owner, [](const pf::notifications::NotificationEvent&) { cancelReminder(); });
    }
  } else if (event.type == "applicationOpen" || event.type == "applicationResume") {
    cancelReminder();
  }
  return true;
}

void start() {
  pf::system::setStatusBarHidden(true);
  resetGlobal();
  // Saves a kill interrupted left their temporary files; nothing else writes them yet.
  common::removeStaleTemporaries();
  State& s = state();
  // Must precede the lines below: a later reset would lose the owner and the launch flag.
  s = State{};
  s.owner = pf::Runtime::current().newOwner("main");
  s.fromNotification = pf::system::launchArgs().fromNotification;
  if (s.fromNotification) cancelReminder();
  pf::events::addKeyListener(s.owner, onKeyEvent);
  pf::events::addSystemListener(s.owner, [](const pf::SystemEvent& e) { onSystemEvent(e); });
  registerScenes();
  pf::scene::gotoScene(scenes::kLoading, pf::scene::Change::fade(400));
}

}  // namespace game::main
