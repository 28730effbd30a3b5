/*
 * Keeps a list of scheduled notifications and turns them into events for listeners. An entry moves
 * from pending to deliveries through deliverDue(), which goes by the clock, or fire(), which goes
 * by id; serviceFrame() then hands the deliveries out in the network phase. Clock checks and
 * saving start with useFileStore(); before that the schedule lives in memory alone. Once on, a
 * change to the schedule rewrites the whole file.
 */
#include "platform/notifications.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace pf::notifications {
namespace {

constexpr const char* kStoreFile = "notifications.json";
constexpr int64_t kCheckEveryMs = 1000;

struct Listener {
  uint64_t id = 0;
  Owner owner;
  std::function<void(const NotificationEvent&)> fn;
};

struct NotifyState {
  bool hooked = false;
  bool fileStore = false;
  int64_t nextId = 1;
  uint64_t nextListener = 1;
  std::vector<Scheduled> pending;
  std::vector<NotificationEvent> deliveries;  // in the next frame
  std::vector<Listener> listeners;
  std::vector<Call> calls;
  int64_t lastCheckMs = 0;
};

int64_t nowUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void serviceFrame();

NotifyState& state() {
  auto& rt = Runtime::current();
  auto& s = rt.service<NotifyState>();
  if (!s.hooked) {
    s.hooked = true;
    rt.addHook(Hook::Network, [] { serviceFrame(); });
  }
  return s;
}

void save(NotifyState& s) {
  // Does nothing without the file store, so callers can save after a change without asking which
  // mode is on.
  if (!s.fileStore) return;
  auto path = files::pathFor(files::Base::Documents, kStoreFile);
  if (!path) return;
  json::Json arr = json::Json::array();
  for (const auto& p : s.pending)
    arr.push_back({{"id", p.id}, {"alert", p.alert}, {"badge", p.badge}, {"delay", p.delaySeconds},
                   {"due", p.dueUnixMs}});
  if (!files::writeFileAtomic(*path, json::dump(arr))) log("notifications: the schedule could not be saved");
}

void load(NotifyState& s) {
  auto path = files::pathFor(files::Base::Documents, kStoreFile);
  if (!path) return;
  auto text = files::readFile(*path);
  if (!text) return;
  auto j = json::parse(*text);
  if (!j || !j->is_array()) {
    log("notifications: the kept schedule is unreadable; dropped");
    return;
  }
  for (const auto& e : *j) {
    auto id = json::getInteger(e, "id");
    auto alert = json::getString(e, "alert");
    auto due = json::getInteger(e, "due");
    // An entry without a usable id, text or due time is skipped; a missing badge or delay falls
    // back to 0.
    if (!id || !alert || !due || *id <= 0) continue;
    Scheduled p;
    p.id = *id;
    p.alert = *alert;
    p.badge = static_cast<int>(json::getInteger(e, "badge").value_or(0));
    p.delaySeconds = json::getNumber(e, "delay").value_or(0);
    p.dueUnixMs = *due;
    s.pending.push_back(p);
    // Keeps new ids above the loaded ones: starting from 1, kept ids 3 and 7 make the next one 8.
    s.nextId = std::max(s.nextId, p.id + 1);
  }
}

void deliverDue(NotifyState& s) {
  int64_t now = nowUnixMs();
  bool changed = false;
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    if (it->dueUnixMs <= now) {
      s.deliveries.push_back({"notification", it->id, it->alert, it->badge});
      it = s.pending.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  // Saves only when something came due, so the regular check does not rewrite an unchanged file.
  if (changed) save(s);
}

void serviceFrame() {
  auto& s = Runtime::current().service<NotifyState>();
  if (s.fileStore) {
    int64_t now = nowUnixMs();
    if (now - s.lastCheckMs >= kCheckEveryMs) {
      s.lastCheckMs = now;
      deliverDue(s);
    }
  }
  if (s.deliveries.empty()) return;
  // Taken out first, so a fire() from a listener goes into the next frame's list and not the one
  // being walked. The clear() is needed because a moved-from vector has no specified content.
  auto events = std::move(s.deliveries);
  s.deliveries.clear();
  for (const auto& ev : events) {
    // A copy: listeners may add or remove listeners.
    std::vector<std::pair<uint64_t, std::function<void(const NotificationEvent&)>>> ls;
    for (const auto& l : s.listeners) ls.emplace_back(l.id, l.fn);
    for (auto& [id, fn] : ls) {
      const uint64_t listenerId = id;  // a binding of its own: some compilers capture no structured binding
      // A listener removed by an earlier one during this event is skipped. One added meanwhile
      // misses this event but gets the next, as the copy is made anew per event.
      bool live = std::any_of(s.listeners.begin(), s.listeners.end(), [&](const Listener& l) { return l.id == listenerId; });
      if (live && fn) fn(ev);
    }
  }
}

}  // namespace

int64_t schedule(double delaySeconds, const std::string& alert, int badge) {
  auto& s = state();
  // Negative, infinite and NaN delays become 0, due at once, which also keeps the latter two out
  // of the rounding below. A delay of 1.5 adds 1500 ms.
  if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
  Scheduled p;
  p.id = s.nextId++;
  p.alert = alert;
  p.badge = badge;
  p.delaySeconds = delaySeconds;
  p.dueUnixMs = nowUnixMs() + static_cast<int64_t>(std::llround(delaySeconds * 1000.0));
  s.pending.push_back(p);
  if (Runtime::current().options().keepTestLogs) s.calls.push_back({"schedule", delaySeconds, alert, badge, p.id});
  save(s);
  return p.id;
}

void cancelAll() {
  auto& s = state();
  s.pending.clear();
  if (Runtime::current().options().keepTestLogs) s.calls.push_back({"cancelAll", 0, "", 0, 0});
  save(s);
}

ListenerHandle addListener(Owner owner, std::function<void(const NotificationEvent&)> fn) {
  auto& s = state();
  Listener l{s.nextListener++, owner, std::move(fn)};
  s.listeners.push_back(std::move(l));
  return ListenerHandle{s.listeners.back().id};
}

void removeListener(ListenerHandle h) {
  auto& ls = state().listeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const Listener& l) { return l.id == h.id; }), ls.end());
}

void removeAll(Owner owner) {
  auto& ls = state().listeners;
  // Matches this exact owner; listeners of owners below it stay.
  ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const Listener& l) { return l.owner == owner; }), ls.end());
}

int listenerCount() { return static_cast<int>(state().listeners.size()); }

std::vector<Scheduled> scheduled() { return state().pending; }

void useFileStore() {
  auto& s = state();
  // A second load would add the kept entries twice.
  if (s.fileStore) return;
  s.fileStore = true;
  // Loading must precede deliverDue(), whose save would otherwise overwrite the unread file. What
  // came due while the game was not running is queued straight away.
  load(s);
  s.lastCheckMs = nowUnixMs();
  deliverDue(s);
}

const std::vector<Call>& calls() { return state().calls; }

bool fire(int64_t id) {
  auto& s = state();
  auto it = std::find_if(s.pending.begin(), s.pending.end(), [&](const Scheduled& p) { return p.id == id; });
  // An unknown or already delivered id changes nothing.
  if (it == s.pending.end()) return false;
  s.deliveries.push_back({"notification", it->id, it->alert, it->badge});
  s.pending.erase(it);
  save(s);
  return true;
}

}  // namespace pf::notifications
