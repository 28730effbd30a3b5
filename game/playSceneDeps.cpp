// TEMPORARY: stands in for G, ui, textProcess, sfx, audio and the popups until they land.
#include "playSceneDeps.hpp"

#include "playScene.hpp"

namespace game::deps {
bool soundOn() { return true; }
bool musicOn() { return true; }
bool vibrateOn() { return true; }
int play(const std::string&, int) { return 1; }
void pauseChannel(int) {}
void resumeChannel(int) {}
void stopAll() {}
void vibrate() {}
std::string clickFile() { return "Sound/global/blop.mp3"; }
std::shared_ptr<pf::Group> digitRow(int value) {
  auto g = std::make_shared<pf::Group>();
  auto s = std::to_string(value < 0 ? 0 : value);
  float w = pf::display::contentWidth();
  for (size_t i = 0; i < s.size(); ++i) {
    auto img = pf::display::newImage(g.get(), std::string("Images/gui/") + s[s.size() - 1 - i] + ".png", 15, 25);
    img->x = w - 16 * static_cast<float>(i + 1);
  }
  return g;
}
std::shared_ptr<pf::Group> pressButton(pf::Group& parent, const CornerButton& b, std::function<void()> onPress) {
  auto g = pf::display::newGroup(&parent);
  auto img = pf::display::newImage(g.get(), b.file, b.w, b.h);
  g->x = b.x;
  g->y = b.y;
  g->onTouch = [onPress](const pf::TouchEvent& e) {
    if (e.phase == "began") onPress();
    return true;
  };
  return g;
}
playScene::Popups realPopups() { return {}; }
}  // namespace game::deps
namespace game::deps {
float contentW() { return pf::display::contentWidth(); }
float contentH() { return pf::display::contentHeight(); }
float contentX() { return contentW() / 2; }
float contentY() { return contentH() / 2; }
}  // namespace game::deps
