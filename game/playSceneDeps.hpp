#pragma once
// What the play-scene frame takes from the app shell, the ui library and the popups.
#include <functional>
#include <memory>
#include <string>

#include "platform/display.hpp"

namespace game {
struct CornerButton;
namespace playScene {
struct Popups;
}
namespace deps {
bool soundOn();
bool musicOn();
bool vibrateOn();
int play(const std::string& file, int loops);
void pauseChannel(int channel);
void resumeChannel(int channel);
void stopAll();
void vibrate();
std::string clickFile();
std::shared_ptr<pf::Group> digitRow(int value);
std::shared_ptr<pf::Group> pressButton(pf::Group& parent, const CornerButton& b, pf::Owner owner,
                                       std::function<void()> onPress);
playScene::Popups realPopups();
}  // namespace deps
}  // namespace game
namespace game::deps {
float contentX();
float contentY();
float contentW();
float contentH();
}  // namespace game::deps
