#pragma once
// Layout of stage 1's play scene, from the content metrics of G.
#include <string>

#include "platform/types.hpp"

namespace game::Stage1 {

struct Stage1HomeGui {
  struct Picture {
    std::string fn;
    float w = 0, h = 0, x = 0, y = 0;
  };
  struct Sheet {
    std::string fn;
    float frameW = 0, frameH = 0;
    int f = 1;
  };
  struct TextStyle {
    std::string text, font;
    float size = 0;
    pf::Color color;
    float x = 0, y = 0;
  };
  struct Button {
    std::string fn;
    float w = 0, h = 0, overW = 0, overH = 0, x = 0, y = 0;
  };

  Picture bg, redHammer, yellowHammer, greenHammer;
  Sheet dancer;
  TextStyle timer, score;
  Picture bgroundTime, pts, goImage;
  Button replayButton, pauseButton;

  static Stage1HomeGui make();
};

}  // namespace game::Stage1
