#pragma once
// The fail popup: silences the game, plays the scissors sound, shows the angry face that gives way to
// the smiling one at 1.5 s, and opens Home and Replay at 1.6 s. It records nothing.
#include <functional>
#include <memory>
#include <optional>

#include "game/popup/popupFailGui.hpp"
#include "platform/display.hpp"
#include "platform/types.hpp"

namespace game::popupFail {

struct Popup {
  bool unlocked = false;  // the lock flag: set once the countdown has run out
  int countdown = 1500;   // falls by 100 per tick of the lock timer
  pf::TimerHandle lockTimer;
  pf::Owner owner;
  popupFailGui gui;
  std::function<void()> onReplay;
  std::weak_ptr<pf::Group> group;
  std::weak_ptr<pf::DisplayObject> angryFace, smileFace, cut;
};

// value and stageNumber are not read. Returns the popup's group at (0, 0), not inserted anywhere.
std::shared_ptr<pf::Group> make(std::optional<double> value, int stageNumber, std::function<void()> onReplay);

// The newest popup, or null.
std::shared_ptr<Popup> latest();

inline constexpr const char* kGroupName = "popupFail";

}  // namespace game::popupFail
