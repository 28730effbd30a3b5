#pragma once
// Touches held by the controls of one deal: a touch counts only when it began on one of them, and then
// once, at its normal end, wherever the finger is.
#include <set>

#include "platform/display.hpp"

namespace game {

class HeldTouches {
 public:
  // Takes every phase of a touch on the deal's controls. True at the normal end of a touch begun on
  // them since the last clear(); a cancelled touch is let go without counting.
  bool endsHeld(const pf::TouchEvent& e) {
    if (e.phase == pf::TouchPhase::Began) {
      begun_.insert(e.id);
      return false;
    }
    if (!pf::endsTouch(e.phase)) return false;
    const bool held = begun_.erase(e.id) > 0;
    return e.phase == pf::TouchPhase::Ended && held;
  }
  void clear() { begun_.clear(); }

 private:
  std::set<int> begun_;
};

}  // namespace game
