#pragma once
// Layout of stage 12's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include <array>

#include "game/layout.hpp"

namespace game::Stage12 {

struct Stage12HomeGui {
  struct {
    float w = 90, h = 90;
  } buttonPosition;                        // size of the lane buttons and the wallets
  std::array<layout::Image, 3> Button;     // the lane buttons, ids 1 to 3
  std::array<layout::Image, 3> wallet;     // over each lane
  layout::Image money;                     // the flying note, 60 x 100; placed by the scene
  float smallW = 48, smallH = 80;          // the small notes peeking out of the wallets
  float smallY = 290;
  pf::Point ratingAt{160, 240};            // the three rating pictures
  layout::Text score;                      // "GAME OVER"

  static Stage12HomeGui make();
};

}  // namespace game::Stage12
