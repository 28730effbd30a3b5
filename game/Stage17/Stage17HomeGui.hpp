#pragma once
// Layout of stage 17's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>
#include <string>

#include "game/layout.hpp"

namespace game::Stage17 {

struct Stage17HomeGui {
  // The three answer buttons, left to right: 90 × 90 at x 60, 160, 260 and y H − 60.
  struct ButtonPosition {
    float w = 90, h = 90;
    std::array<float, 3> x{};
    float y = 0;
  } buttonPosition;
  std::array<std::string, 6> buttonImage;  // face of kind 1 to 6
  std::array<std::string, 7> foodImage;    // food of kind 1 to 7, 0.7 of a button (63 × 63)
  float foodSize = 63;
  layout::Image transparentImage;  // the spotlight frame; its width sets the lit zone
  float displayWidth = 0, displayHeight = 0;
  layout::Image action;            // the between-round board, drawn at half scale
  float actionScale = 0.5f;
  layout::Image round;             // round 1's number; the others' files at the same place
  layout::Image perfectImage, goodImage, okImage;
  layout::Text spriteText;         // "Round", kept hidden
  // Carried by the layout, shown by nothing.
  layout::Image leftButton, centerButton, rightButton;

  static Stage17HomeGui make();
};

}  // namespace game::Stage17
