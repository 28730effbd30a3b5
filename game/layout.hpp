#pragma once
// The layout vocabulary every layout table is written in: four kinds of entry, one maker each.
// Positions are centres in content units; sizes are the drawn sizes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.hpp"
#include "platform/types.hpp"

namespace game::ui {
class Button;
}

namespace game::layout {

struct Image {
  std::string fn;
  float w = 0, h = 0;
  float x = 0, y = 0;
};

// An image button. The pressed look is the same picture unless overFn is given; overW / overH size
// it (the rest size when not given); overAlpha / overScale as ui::ButtonOptions takes them. Tables
// write the first seven in braces and set the rest by name.
struct Button {
  Button() = default;
  Button(std::string fn, float w, float h, float x, float y, std::optional<float> overAlpha = std::nullopt,
         std::optional<float> overScale = std::nullopt)
      : fn(std::move(fn)), w(w), h(h), x(x), y(y), overAlpha(overAlpha), overScale(overScale) {}
  Button& pressedSize(float ow, float oh) {
    overW = ow;
    overH = oh;
    return *this;
  }

  std::string fn;
  float w = 0, h = 0;
  float x = 0, y = 0;
  std::optional<float> overAlpha, overScale;
  std::optional<float> overW, overH;
  std::string overFn;
};

// A sprite sheet: frames of frameW × frameH (fractions allowed), f of them.
struct Sheet {
  std::string fn;
  float frameW = 0, frameH = 0;
  int f = 1;
};

// A text style; color in fractions 0 to 1 (layout255 turns 0 to 255 values into it).
struct Text {
  Text() = default;
  Text(std::string font, float size, pf::Color color = {0, 0, 0, 1}, float x = 0, float y = 0, std::string text = "")
      : font(std::move(font)), size(size), color(color), x(x), y(y), text(std::move(text)) {}

  std::string font;
  float size = 14;
  pf::Color color{0, 0, 0, 1};
  float x = 0, y = 0;
  std::string text;  // the first text shown
};

pf::Color layout255(float r, float g, float b, float a = 255);

// --- the makers: each inserts into parent, places the piece and names it (name given, or none) ---
std::shared_ptr<pf::Image> image(pf::Group& parent, const Image& e, const std::string& name = "");
std::shared_ptr<pf::Text> text(pf::Group& parent, const Text& e, const std::string& name = "");
// A sprite of the sheet with one sequence, playing from its making, at scale, centred on (x, y).
struct SpriteOptions {
  std::string sequence = "default";
  int start = 1;
  int count = 0;         // 0: every frame of the sheet
  double time = 1000;    // ms for one pass
  int loopCount = 0;     // 0: for ever; 1: once, stopping on the last frame
  float xScale = 1, yScale = 1;
  bool play = true;
};
std::shared_ptr<pf::Sprite> sprite(pf::Group& parent, const Sheet& e, float x, float y, const SpriteOptions& o,
                                   const std::string& name = "");
// An image button acting as ui::newButton does with these callbacks; its spring belongs to owner.
struct ButtonCallbacks {
  std::function<void(const pf::TouchEvent&)> onPress, onRelease;
};
std::shared_ptr<ui::Button> button(pf::Group& parent, const Button& e, pf::Owner owner, ButtonCallbacks cb,
                                   const std::string& name = "");

}  // namespace game::layout
