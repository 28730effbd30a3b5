#pragma once
// The popups' and cards' layout entries: the game's one layout vocabulary (game/layout.hpp).
#include "game/layout.hpp"

namespace game::popup {

using ImageEntry = layout::Image;
using ButtonEntry = layout::Button;
using TextEntry = layout::Text;

}  // namespace game::popup
