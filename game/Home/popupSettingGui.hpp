#pragma once
// Layout of the settings popup, from G's content metrics. Every picture lies in "Images/setting/".
#include <array>

#include "game/layout.hpp"

namespace game::Home {

struct popupSettingGui {
  layout::Image bg;
  layout::Image button;  // switch 1; switch i lies kSwitchStep × (i - 1) lower
  std::array<layout::Image, 2> languageItem;  // "En.png", "vn.png"
  layout::Image onItem, offItem;              // at switch 1; placed over switches 2, 3, 4
  layout::Image language, sound, music, vibrate, about;  // labels
  layout::Image info;
  layout::Button btnExit;

  static popupSettingGui make();
};

inline constexpr float kSwitchStep = 70;
inline constexpr int kSwitchCount = 5;

}  // namespace game::Home
