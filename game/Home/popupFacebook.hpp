#pragma once
// The share panel: a full-screen panel with five stars, a score and Back and Next buttons. The hub's
// shareFacebook drops it in; Back slides it out and removes it, Next only bounces.
#include <memory>

#include "platform/display.hpp"

namespace game::Home::popupFacebook {

// "new": the panel's group, to be placed by the caller.
std::shared_ptr<pf::Group> make();

}  // namespace game::Home::popupFacebook
