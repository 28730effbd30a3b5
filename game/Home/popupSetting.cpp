#include "game/Home/popupSetting.hpp"

#include "game/Home/sfx.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/sfx.hpp"
#include "game/layout.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/system.hpp"

namespace game::Home {
namespace {

// The strong reference that keeps the popup object alive: make() hands out only the group, and the
// handlers hold weak pointers. The next make() replaces it.
struct ModuleState {
  std::shared_ptr<popupSetting> last;
};

// A pressed 60 by 60 switch shrinks to 51.6 by 51.6 until the touch ends.
constexpr float kPressedScale = 0.86f;

const char* kAboutText =
    "Miralune\n\n"
    "A day in a girl's life,\nin eighteen small games.\n\n"
    "Game design: the Miralune team\n"
    "Pictures: the Miralune team\n"
    "Programming: the Miralune team\n"
    "Music and sounds: the Miralune team\n\n"
    "Touch to go back";

std::shared_ptr<pf::Image> picture(pf::Group* parent, const layout::Image& e, float dy = 0) {
  auto img = layout::image(parent ? *parent : pf::display::stage(), e);
  img->y += dy;
  return img;
}

void show(const std::shared_ptr<pf::Image>& shown, const std::shared_ptr<pf::Image>& hidden) {
  shown->isVisible = true;
  hidden->isVisible = false;
}

}  // namespace

std::shared_ptr<popupSetting> popupSetting::current() {
  return pf::Runtime::current().service<ModuleState>().last;
}

std::shared_ptr<pf::Group> popupSetting::make() {
  auto p = std::make_shared<popupSetting>();
  // Must come before build(), which reads its weak pointer from this field.
  pf::Runtime::current().service<ModuleState>().last = p;
  p->popupOwner = pf::Runtime::current().newOwner("Home.popupSetting");
  p->gui = popupSettingGui::make();
  p->build();
  return p->group;
}

void popupSetting::build() {
  std::weak_ptr<popupSetting> weak = pf::Runtime::current().service<ModuleState>().last;
  const float W = pf::display::contentWidth(), H = pf::display::contentHeight();

  group = std::make_shared<popup::PopupGroup>(popupOwner);  // unplaced: the caller inserts it
  group->name = "popupSetting";

  // The about layer: over the whole popup when shown; it takes every touch and tap.
  aboutLayer = pf::display::newGroup(group.get());
  aboutLayer->name = "aboutLayer";
  aboutLayer->alpha = 0;
  auto cover = pf::display::newRect(aboutLayer.get(), W / 2, H / 2, W, H);
  cover->setFillColor(1, 0.96f, 0.98f, 0.96f);
  cover->onTouch = [weak](const pf::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->onAboutTouch(e) : true;
  };
  cover->onTap = [](const pf::TapEvent&) { return true; };
  auto text = pf::display::newText(aboutLayer.get(), kAboutText, W / 2, H / 2, "native.systemFont", 16, W - 40);
  text->align = "center";
  text->setFillColor(4 / 255.f, 127 / 255.f, 170 / 255.f);
  text->name = "aboutText";

  backdrop = popup::modalBackdrop(group.get());

  panel = pf::display::newGroup(group.get());
  panel->name = "settingPanel";
  picture(panel.get(), gui.bg)->name = "settingBg";
  picture(panel.get(), gui.about);

  const std::array<const layout::Image*, kSwitchCount> labels{&gui.language, &gui.sound, &gui.music,
                                                                  &gui.vibrate, nullptr};
  const SettingsRecord& c = G.configs;
  for (int i = 1; i <= kSwitchCount; ++i) {
    Switch& s = switches[static_cast<size_t>(i - 1)];
    const float dy = kSwitchStep * static_cast<float>(i - 1);
    s.id = i;
    s.picture = picture(panel.get(), gui.button, dy);
    s.picture->name = "switch" + std::to_string(i);
    s.picture->onTouch = [weak](const pf::TouchEvent& e) {
      auto self = weak.lock();
      return self && self->onSettingButtonTouch(e);
    };
    if (i == Language) {
      s.first = picture(panel.get(), gui.languageItem[0]);
      s.second = picture(panel.get(), gui.languageItem[1]);
      if (c.language == "vn")
        show(s.second, s.first);
      else
        show(s.first, s.second);
    } else if (i != About) {
      s.first = picture(panel.get(), gui.onItem, dy);
      s.second = picture(panel.get(), gui.offItem, dy);
      bool on = i == Sound ? c.sound : i == Music ? c.music : c.vibrate;
      if (on)
        show(s.first, s.second);
      else
        show(s.second, s.first);
    }
    if (s.first) s.first->name = (i == Language ? "En" : "on") + std::to_string(i);
    if (s.second) s.second->name = (i == Language ? "vn" : "off") + std::to_string(i);
    if (labels[static_cast<size_t>(i - 1)]) picture(panel.get(), *labels[static_cast<size_t>(i - 1)]);
  }
  picture(panel.get(), gui.info)->name = "info";

  std::weak_ptr<pf::Group> weakGroup = group;
  btnExit = popup::imageButton(panel.get(), gui.btnExit, popupOwner, [weakGroup](const pf::TouchEvent&) {
    if (auto g = weakGroup.lock()) g->removeSelf();
  });
  btnExit->name = "btnExit";
}

const popupSetting::Switch* popupSetting::switchOf(const pf::DisplayObject* target) const {
  for (const auto& s : switches)
    if (s.picture.get() == target) return &s;
  return nullptr;
}

// The change happens when the touch begins; its end only restores the picture's size. A target
// that is no switch is reported as not handled.
bool popupSetting::onSettingButtonTouch(const pf::TouchEvent& e) {
  const Switch* s = switchOf(e.target.get());
  if (!s) return false;
  const float size = gui.button.w;
  if (e.phase == pf::TouchPhase::Began) {
    SettingsRecord& c = G.configs;
    // Tested before the switch changes, so turning sound off still clicks and turning it on does
    // not. The click is in game::sfx; plain sfx here means Home's own table.
    if (c.sound) game::sfx::playEffect(game::sfx::table().click, c);
    s->picture->width = size * kPressedScale;
    s->picture->height = gui.button.h * kPressedScale;
    switch (s->id) {
      case Language:
        if (!s->first->isVisible) {
          show(s->first, s->second);
          c.language = "en";
        } else {
          show(s->second, s->first);
          c.language = "vn";
        }
        break;
      case Sound:
      case Music:
      case Vibrate: {
        // first is the "on" picture: if it is hidden, the switch is off and this press turns it
        // on.
        bool turnOn = !s->first->isVisible;
        if (s->id == Music) {
          // The theme follows the switch at once, looping without end on channel 0, the same
          // channel that is stopped.
          if (turnOn)
            pf::audio::play(sfx::table().themeMusic, {.channel = 0, .loops = -1});
          else
            pf::audio::stop(0);
        } else if (s->id == Vibrate && turnOn) {
          pf::system::vibrate();
        }
        if (turnOn)
          show(s->first, s->second);
        else
          show(s->second, s->first);
        (s->id == Sound ? c.sound : s->id == Music ? c.music : c.vibrate) = turnOn;
        break;
      }
      case About:
        // Alpha doubles as the layer's shown flag, here and in onAboutTouch().
        if (aboutLayer->alpha == 0) {
          aboutLayer->alpha = 1;
          aboutLayer->toFront();
          // The end of this touch lands on the layer now, not on the switch: its size comes back here.
          s->picture->width = size;
          s->picture->height = gui.button.h;
        }
        break;
      default:
        break;
    }
    common::save("config", c.toJson());
  } else if (e.phase == pf::TouchPhase::Ended) {
    s->picture->width = size;
    s->picture->height = gui.button.h;
  }
  return true;
}

bool popupSetting::onAboutTouch(const pf::TouchEvent& e) {
  if (e.phase == pf::TouchPhase::Began && aboutLayer->alpha != 0) {
    aboutLayer->alpha = 0;
    // The panel has to follow the backdrop, or the backdrop would end up covering the switches.
    backdrop->toFront();
    panel->toFront();
  }
  return true;
}

}  // namespace game::Home
