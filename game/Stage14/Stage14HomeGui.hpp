#pragma once
// Layout of stage 14's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>
#include <string>

#include "game/layout.hpp"

namespace game::Stage14 {

struct Stage14HomeGui {
  // Size of both buttons; its three places are not used by the scene.
  struct ButtonPosition {
    float w = 0, h = 0;
    std::array<float, 3> x{}, y{};
  };
  // The side pictures: the higher-side and lower-side sheets and the level picture, centred on each side.
  struct PinImage {
    std::array<std::string, 3> fn;
    float w = 0, h = 0;
    float xLeft = 0, xRight = 0, y = 0;
  };

  layout::Image leftButton, rightButton;  // ids 1 and 2
  ButtonPosition buttonPosition;
  PinImage pinImage;
  layout::Sheet higherSheet, lowerSheet;  // pin1 and pin2: 7 frames of 120 x 120
  layout::Image level;                    // pin3 at 104 x 100
  layout::Image lineLeft, lineRight;

  static Stage14HomeGui make();
};

}  // namespace game::Stage14
