#pragma once
// Local notifications: scheduled after a delay, cancelled all at once, delivered to listeners as
// notification events in the network phase of a frame.
//
// Headless (the default): every call is recorded and nothing comes due by itself; a test delivers a
// scheduled one with fire(). Desktop (useFileStore, called by system::enableDesktop): the schedule
// is kept in the documents folder's file "notifications.json", so it outlives the run; one that is
// due is delivered when the game runs, checked at start and then about once a second.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace pf::notifications {

struct NotificationEvent {
  std::string type = "notification";
  int64_t id = 0;
  std::string alert;
  int badge = 0;
};

// Returns the new notification's id (never 0).
int64_t schedule(double delaySeconds, const std::string& alert, int badge);
void cancelAll();

ListenerHandle addListener(Owner owner, std::function<void(const NotificationEvent&)> fn);
void removeListener(ListenerHandle h);
void removeAll(Owner owner);
int listenerCount();

struct Scheduled {
  int64_t id = 0;
  std::string alert;
  int badge = 0;
  double delaySeconds = 0;
  int64_t dueUnixMs = 0;  // wall-clock due time
};
// Scheduled and not yet delivered or cancelled.
std::vector<Scheduled> scheduled();

// Keeps the schedule in the documents folder and delivers due notifications (the desktop form).
void useFileStore();

// Test hooks.
struct Call {
  std::string kind;  // "schedule", "cancelAll"
  double delaySeconds = 0;
  std::string alert;
  int badge = 0;
  int64_t id = 0;
};
const std::vector<Call>& calls();
// Delivers a scheduled notification in the next frame (as if it came due) and unschedules it.
bool fire(int64_t id);

}  // namespace pf::notifications
