#pragma once
// Layout of stage 15's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage15 {

struct Stage15HomeGui {
  // Size of both buttons; its three places are not used by the scene.
  struct ButtonPosition {
    float w = 0, h = 0;
    std::array<float, 3> x{}, y{};
  };

  layout::Image leftButton, rightButton;  // dislike (id 1) at the left place, like (id 2) at the right
  ButtonPosition buttonPosition;
  layout::Image hand;
  std::array<layout::Image, 2> miralune;  // the first picture (id 1) and the second (id 2)
  layout::Text timer;                     // the round clock's text
  pf::Point ratingsAt;                    // the three ratings' place

  static Stage15HomeGui make();
};

}  // namespace game::Stage15
