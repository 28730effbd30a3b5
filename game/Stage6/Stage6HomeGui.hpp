#pragma once
// Layout of stage 6's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage6 {

struct Stage6HomeGui {
  layout::Image buttonPosition;        // an answer button's size; the first one's x, all three's y
  std::array<float, 3> buttonX{};      // the three answer buttons, left to right
  std::array<layout::Image, 6> image;  // button faces of kinds 1 to 6
  std::array<layout::Image, 6> food;   // foods of kinds 1 to 6, 0.9 of a button, at the row's y
  float displayWidth = 320;            // geometry of the food row
  layout::Image actionImage;           // the tilted Go of every answer window
  float actionImageRotation = -20;
  layout::Image action;                // the board of every answer window, drawn at actionScale
  float actionScale = 0.5f;
  layout::Text timer;                  // the answer window's clock text
  pf::Point rating;                    // place of the three ratings

  static Stage6HomeGui make();
};

}  // namespace game::Stage6
