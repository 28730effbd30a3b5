#pragma once
// Layout of stage 11's play scene: its own pieces (the shared ones are the frame's, frameGui()).
#include "game/layout.hpp"

namespace game::Stage11 {

struct Stage11HomeGui {
  layout::Sheet spWay;  // the path, drawn at wayScale, animated while she walks
  float wayScale = 0.5f;
  float wayX = 160, wayY = 0;
  // The five walkers, drawn at walkerScale at (walkerX, walkerY): upright, leaning right (30 to 60),
  // fallen right (60 on), leaning left (-30 to -60), fallen left (-60 on).
  layout::Sheet miralune, miralune30, miralune60, miralune150, miralune120;
  float walkerScale = 0.9f;
  float walkerX = 160, walkerY = 0;
  struct {
    float w = 90, h = 90;
    float x[2] = {80, 240};
    float y[2] = {0, 0};
  } buttonPosition;
  layout::Image leftButton, rightButton;  // lean left (id 1), lean right (id 2)
  // Carried by the layout; the scene shows no clock, no rating and no text.
  float displayWidth = 0, displayHeight = 0;
  layout::Text timer, score, txtTime;

  static Stage11HomeGui make();
};

}  // namespace game::Stage11
