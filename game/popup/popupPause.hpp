#pragma once
// The pause popup: Home, Resume and Replay open at 0.6 s; the close button answers at once. Resume,
// Replay and close slide the popup out; the stage's functions are called back as each button says.
#include <functional>
#include <memory>
#include <string>

#include "game/global1.hpp"
#include "game/popup/popupPauseGui.hpp"
#include "platform/display.hpp"
#include "platform/scene.hpp"
#include "platform/types.hpp"

namespace game::popupPause {

// The scene options for going home, set anew by every make(); one per runtime.
struct SceneOptions {
  pf::scene::Change change = pf::scene::Change::fade(200);
  PlayerRecord params;  // G.results at that moment; the home scene does not read it
};
SceneOptions& option();

struct Popup {
  bool unlocked = false;  // the lock flag
  int countdown = 500;    // falls by 100 per tick of the lock timer
  pf::TimerHandle lockTimer;
  pf::Owner owner;
  popupPauseGui gui;
  std::function<void()> onResume, onReplay;
  bool leaving = false;  // a slide-out has started
  std::weak_ptr<pf::Group> group;
};

// Returns the popup's group at (0, 0), not inserted anywhere.
std::shared_ptr<pf::Group> make(std::function<void()> onResume, std::function<void()> onReplay);

// The newest popup, or null.
std::shared_ptr<Popup> latest();

inline constexpr const char* kGroupName = "popupPause";

}  // namespace game::popupPause
