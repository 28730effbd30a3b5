// What the frame takes from the app shell, ui, textProcess, audio and the popups.
#include "playSceneDeps.hpp"

#include "game/global1.hpp"
#include "game/textProcess.hpp"
#include "game/ui.hpp"
#include "platform/system.hpp"
#include "playScene.hpp"

namespace game::deps {
// Forwards the play-scene frame's needs to the app's globals and libraries through plain functions
// that keep no state of their own. Settings and content bounds are read from G at each call, so a
// changed value shows at the next one.
bool soundOn() { return G.configs.sound; }
bool musicOn() { return G.configs.music; }
bool vibrateOn() { return G.configs.vibrate; }
// TEMPORARY until platform/audio lands.
int play(const std::string&, int) { return 1; }
void pauseChannel(int) {}
void resumeChannel(int) {}
void stopAll() {}
void vibrate() { pf::system::vibrate(); }
std::string clickFile() { return "Sound/global/blop.mp3"; }
std::shared_ptr<pf::Group> digitRow(int value) { return textProcess::exchange(value); }
std::shared_ptr<pf::Group> pressButton(pf::Group& parent, const CornerButton& b, pf::Owner owner,
                                       std::function<void()> onPress) {
  ui::ButtonOptions o;
  o.defaultSrc = b.file;
  // Despite their names, defaultX and defaultY take the width and height; the position goes into x
  // and y below.
  o.defaultX = b.w;
  o.defaultY = b.h;
  // The pressed look reuses the same picture, so only size, alpha and scale can set it apart.
  o.overSrc = b.file;
  o.overX = b.overW;
  o.overY = b.overH;
  o.overAlpha = b.overAlpha;
  o.overScale = b.overScale;
  o.x = b.x;
  o.y = b.y;
  o.owner = owner;
  // The touch event is dropped here because the frame's callback takes no argument.
  o.onPress = [onPress = std::move(onPress)](const pf::TouchEvent&) { onPress(); };
  auto button = ui::newButton(std::move(o));
  parent.insert(button);
  return button;
}
playScene::Popups realPopups() { return {}; }
float contentW() { return G.W; }
float contentH() { return G.H; }
float contentX() { return G.X; }
float contentY() { return G.Y; }
}  // namespace game::deps
