#pragma once
// The entry module: the start sequence, the back key and the system events that drive the reminder.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/events.hpp"
#include "platform/types.hpp"

namespace game::main {

inline constexpr double kReminderDelaySeconds = 43200;  // 12 hours

// Run state of the module, one per runtime.
struct State {
  std::optional<int64_t> notificationId;  // the pending reminder, if any
  pf::Owner owner;                        // owns the run-long listeners
  pf::ListenerHandle notificationListener;
  bool fromNotification = false;          // the launch arguments carried a notification
};
State& state();

// Hides the status bar, makes the shared state, cancels the notifications when started from one,
// installs the key and system listeners and goes to "loading" ("fade", 400 ms).
void start();

// Consumes the "back" key's "up" phase everywhere but "Home.Home".
bool onKeyEvent(const pf::KeyEvent& event);
// Schedules the reminder on exit or suspend (unless one is pending), cancels it on open or resume.
// Reports every event as handled.
bool onSystemEvent(const pf::SystemEvent& event);
// Cancels every scheduled notification and forgets the pending reminder.
void cancelReminder();

// The reminder's text for the current settings record's language.
std::string reminderText();

}  // namespace game::main
