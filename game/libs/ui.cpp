/*
 * Forwards button and label requests to game::ui; buttons go through plain first, which overwrites
 * the policy in the options passed by value, while labels go on unchanged.
 */
#include "game/libs/ui.hpp"

namespace game::libs::ui {
namespace {
ButtonOptions plain(ButtonOptions o) {
  o.policy = game::ui::Policy::Plain;
  return o;
}
}  // namespace

std::shared_ptr<Button> newButton(ButtonOptions options) { return game::ui::newButton(plain(std::move(options))); }
std::shared_ptr<Button> newBlinkButton(ButtonOptions options) {
  return game::ui::newBlinkButton(plain(std::move(options)));
}
std::shared_ptr<Button> newSpriteButton(ButtonOptions options) {
  return game::ui::newSpriteButton(plain(std::move(options)));
}
std::shared_ptr<Label> newLabel(LabelOptions options) { return game::ui::newLabel(std::move(options)); }

}  // namespace game::libs::ui
