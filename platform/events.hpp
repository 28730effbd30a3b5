#pragma once
// Run-wide listeners: per-frame, key and system events.
#include <functional>
#include <string>

#include "platform/types.hpp"

namespace pf {

struct KeyEvent {
  std::string keyName;  // "back", ...
  std::string phase;    // "down", "up"
};

struct SystemEvent {
  std::string type;  // "applicationStart", "applicationExit", "applicationSuspend", "applicationResume", "applicationOpen"
};

struct FrameEvent {
  int64_t frame = 0;
  double time = 0;
};

namespace events {
// Per-frame listeners run in registration order, skipped while a paused owner holds them; adding a key
// an owner already has does nothing.
ListenerHandle addEnterFrame(Owner owner, std::string key, std::function<void(const FrameEvent&)> fn);
void removeEnterFrame(Owner owner, const std::string& key);
void removeEnterFrame(ListenerHandle h);
bool hasEnterFrame(Owner owner, const std::string& key);

// A key listener answers true when it consumed the key.
ListenerHandle addKeyListener(Owner owner, std::function<bool(const KeyEvent&)> fn);
ListenerHandle addSystemListener(Owner owner, std::function<void(const SystemEvent&)> fn);
void removeListener(ListenerHandle h);

void removeAll(Owner owner);  // every listener under owner's tree, of every kind
int count(Owner owner);
int countAll();

// Dispatch; used by the runtime's input phase. Returns whether a listener consumed the key.
bool dispatchKey(const KeyEvent& e);
void dispatchSystem(const SystemEvent& e);
}  // namespace events

}  // namespace pf
