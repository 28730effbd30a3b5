#pragma once
// Entries of the popups' layout tables: a picture, an image button, a text style; positions are centres.
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace game::popup {

struct ImageEntry {
  std::string fn;
  float w = 0, h = 0;
  float x = 0, y = 0;
};

struct ButtonEntry {
  std::string fn;
  float w = 0, h = 0;
  float x = 0, y = 0;
  std::optional<float> overAlpha, overScale;  // the pressed look; none given: the picture as it is
};

struct TextEntry {
  std::string font;
  float size = 14;
  pf::Color color{0, 0, 0, 1};
  float x = 0, y = 0;
};

}  // namespace game::popup
