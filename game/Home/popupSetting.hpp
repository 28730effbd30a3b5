#pragma once
// The settings popup: five switches (language, sound, music, vibrate, about) with their indicators,
// each change written into G.configs and saved as "config" at once; the about layer; a close button.
//
// make() builds a new popup at every opening and returns its group; the caller places and animates
// it. The module keeps the popup last made (its switches and layers) for the rest of the run.
#include <array>
#include <memory>

#include "game/Home/popupSettingGui.hpp"
#include "game/ui.hpp"
#include "platform/display.hpp"
#include "platform/types.hpp"

namespace game::Home {

class popupSetting {
 public:
  enum Id { Language = 1, Sound = 2, Music = 3, Vibrate = 4, About = 5 };

  struct Switch {
    int id = 0;
    std::shared_ptr<pf::Image> picture;
    // Language: "En.png", "vn.png"; sound, music, vibrate: "on.png", "off.png"; about: none.
    std::shared_ptr<pf::Image> first, second;
  };

  // Builds the popup; any arguments a caller has are ignored.
  static std::shared_ptr<pf::Group> make();
  // The popup last made, or null before the first.
  static std::shared_ptr<popupSetting> current();

  // Touch handler of all five switches; e.target is the switch picture.
  bool onSettingButtonTouch(const pf::TouchEvent& e);

  std::shared_ptr<pf::Group> group;
  std::shared_ptr<pf::Group> aboutLayer;
  std::shared_ptr<pf::Rect> backdrop;
  std::shared_ptr<pf::Group> panel;
  std::shared_ptr<ui::Button> btnExit;
  std::array<Switch, kSwitchCount> switches;
  pf::Owner popupOwner;
  popupSettingGui gui;

 private:
  void build();
  bool onAboutTouch(const pf::TouchEvent& e);
  const Switch* switchOf(const pf::DisplayObject* target) const;
};

}  // namespace game::Home
