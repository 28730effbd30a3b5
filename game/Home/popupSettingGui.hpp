#pragma once
// Layout of the settings popup, from G's content metrics. Every picture lies in "Images/setting/".
#include <array>

#include "game/popup/guiEntries.hpp"

namespace game::Home {

struct popupSettingGui {
  popup::ImageEntry bg;
  popup::ImageEntry button;  // switch 1; switch i lies kSwitchStep × (i - 1) lower
  std::array<popup::ImageEntry, 2> languageItem;  // "En.png", "vn.png"
  popup::ImageEntry onItem, offItem;              // at switch 1; placed over switches 2, 3, 4
  popup::ImageEntry language, sound, music, vibrate, about;  // labels
  popup::ImageEntry info;
  popup::ButtonEntry btnExit;

  static popupSettingGui make();
};

inline constexpr float kSwitchStep = 70;
inline constexpr int kSwitchCount = 5;

}  // namespace game::Home
