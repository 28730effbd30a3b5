#pragma once
// What every popup shares: the modal backdrop under its content, its slide-out, and the two ways an
// opener brings a popup into place (tween in place; drop-in of a wrapper group).
#include <functional>
#include <memory>

#include "game/layout.hpp"
#include "game/ui.hpp"
#include "platform/display.hpp"
#include "platform/transition.hpp"

namespace game::popup {

// A popup's own group. Its removal (the popup's close, or the end of the scene that holds it) cancels
// and releases the popup's owner, and removes the drop-in wrapper that held it once that is empty, so
// an opening leaves nothing behind after its close.
class PopupGroup : public pf::Group {
 public:
  explicit PopupGroup(pf::Owner popupOwner = {}) : owner(popupOwner) {}
  pf::Owner owner;
  std::weak_ptr<pf::Group> wrapper;  // set by dropIn

 protected:
  void onRemoved() override;
};

// A full-screen black rectangle at alpha 50/255 that takes every tap and touch reaching it.
std::shared_ptr<pf::Rect> modalBackdrop(pf::Group* parent);

// A picture from a layout entry, at its size and centre, inserted into parent.
std::shared_ptr<pf::Image> image(pf::Group* parent, const layout::Image& e);

// An image button from a layout entry: the same picture at rest and pressed, the entry's size, centre
// and pressed look, acting on release; its spring belongs to the popup's owner. Inserted into parent.
std::shared_ptr<ui::Button> imageButton(pf::Group* parent, const layout::Button& e, pf::Owner popupOwner,
                                        ui::TouchCallback onRelease);

// The popup's group to (0, -500), alpha 1, over 100 ms with the elastic ease-out, under the popup's own
// owner; onComplete runs after the final values are set.
pf::TransitionHandle slideOut(pf::Owner popupOwner, const std::shared_ptr<pf::DisplayObject>& group,
                              std::function<void()> onComplete);

// Opener's side. The transitions carry an owner other than the stage's (the run's one opener owner
// unless the opener gives its own), so a stage that pauses or cancels what it owns never holds a popup
// half way in.
// Win and fail popups: the group to (0, 0) over 200 ms, elastic ease-out; onStart at the tween's start.
pf::TransitionHandle showInPlace(const std::shared_ptr<pf::DisplayObject>& group,
                                 std::function<void()> onStart = nullptr, pf::Owner owner = {});
// Pause popup (400 ms) and the hub's popups (200 ms): a new wrapper group in parent at y -300 holding the
// popup's group, moved to (0, 0) with the elastic ease-out; onStart runs when the move starts. A
// PopupGroup takes its wrapper with it when it goes; another group leaves the wrapper behind, empty.
std::shared_ptr<pf::Group> dropIn(pf::Group* parent, const std::shared_ptr<pf::DisplayObject>& group, double timeMs,
                                  std::function<void()> onStart = nullptr, pf::Owner owner = {});

inline constexpr double kShowInPlaceMs = 200;
inline constexpr double kPauseDropMs = 400;
inline constexpr float kDropFromY = -300;
inline constexpr float kSlideToY = -500;
inline constexpr double kSlideMs = 100;

}  // namespace game::popup
