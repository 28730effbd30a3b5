#pragma once
// Layout of stage 6's play scene, from the content metrics of G.
#include <array>

#include "game/layout.hpp"

namespace game::Stage6 {

struct Stage6HomeGui {
  layout::Image bg;
  layout::Image buttonPosition;          // size of an answer button; x of the first, y of all three
  std::array<float, 3> buttonX{};        // the three answer buttons, left to right
  std::array<layout::Image, 6> image;    // button faces of kinds 1 to 6
  std::array<layout::Image, 6> food;     // foods of kinds 1 to 6, 0.9 of a button
  float displayWidth = 320;
  layout::Image goImage, actionImage, action;
  float actionImageRotation = -20;
  float actionScale = 0.5f;              // the board is drawn at half its size
  std::array<layout::Image, 10> round;   // only the first carries the place
  layout::Text timer;
  layout::Image bgroundTime, pts;
  layout::Image perfectImage, goodImage, okImage;
  layout::Button replayButton, pauseButton;

  static Stage6HomeGui make();
};

}  // namespace game::Stage6
