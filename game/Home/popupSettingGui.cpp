#include "game/Home/popupSettingGui.hpp"

#include <string>

#include "game/content.hpp"

namespace game::Home {
namespace {
layout::Image image(const std::string& file, float w, float h, float x, float y) {
  return {"Images/setting/" + file, w, h, x, y};
}
}  // namespace

popupSettingGui popupSettingGui::make() {
  const float X = contentSize().X, Y = contentSize().Y;
  popupSettingGui g;
  g.bg = image("BG.png", 290, 390, X, Y + 5);
  g.button = image("Button.png", 60, 60, 70, Y - 130);
  g.languageItem = {image("En.png", 40, 40, 70, Y - 130), image("vn.png", 40, 40, 70, Y - 130)};
  g.onItem = image("on.png", 40, 40, 70, Y - 130);
  g.offItem = image("off.png", 40, 40, 70, Y - 130);
  g.language = image("language.png", 150, 30, 190, Y - 125);
  g.sound = image("sound.png", 100, 30, 190, Y - 55);
  g.music = image("music.png", 100, 30, 200, Y + 15);
  g.vibrate = image("vibrate.png", 100, 27, 200, Y + 85);
  g.about = image("about.png", 100, 27, 200, Y + 150);
  g.info = image("info.png", 40, 40, 70, Y + 150);
  layout::Image x = image("x.png", 30, 30, 275, Y - 160);
  g.btnExit = {x.fn, x.w, x.h, x.x, x.y, std::nullopt, std::nullopt};
  return g;
}

}  // namespace game::Home
