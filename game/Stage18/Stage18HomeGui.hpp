#pragma once
// Layout of stage 18's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage18 {

struct Stage18HomeGui {
  layout::Image leftButton, centerButton, rightButton;  // columns 1, 2, 3
  struct ButtonPosition {
    float w = 90, h = 90;
    std::array<float, 3> x{};  // carried by the layout, not used by the scene
    std::array<float, 3> y{};
  } buttonPosition;
  // A mosquito's pictures: first approach, second approach, landed, flying (a sheet), squashed.
  std::array<layout::Image, 5> mos;
  layout::Sheet flying;
  float flyingXScale = 0.4f, flyingYScale = 0.55f;
  layout::Image perfectImage, goodImage, okImage;

  static Stage18HomeGui make();
};

}  // namespace game::Stage18
