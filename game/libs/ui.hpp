#pragma once
// The older button library: the image buttons of game/ui with the plain policy. Same options,
// children, fields and labels; no shared guard, no shrink and spring, onRelease run during the lift,
// onMove run first with the touch kept, every touch that reaches a button taken. newButton buttons
// have setActive and no Light.
#include "game/ui.hpp"

namespace game::libs::ui {

using game::ui::Button;
using game::ui::ButtonOptions;
using game::ui::Label;
using game::ui::LabelOptions;

std::shared_ptr<Button> newButton(ButtonOptions options);
std::shared_ptr<Button> newBlinkButton(ButtonOptions options);
std::shared_ptr<Button> newSpriteButton(ButtonOptions options);
std::shared_ptr<Label> newLabel(LabelOptions options);

}  // namespace game::libs::ui
