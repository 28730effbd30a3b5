#pragma once
// Small moves and readings the stage bots and tests share.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.hpp"
#include "platform/headless.hpp"

namespace botsupport {

// The points the digit images on screen spell, left to right.
inline int readPoints() {
  namespace hl = pf::headless;
  std::vector<std::pair<float, int>> digits;
  for (int d = 0; d <= 9; ++d)
    for (auto& o : hl::visibleByFile("Images/gui/" + std::to_string(d) + ".png"))
      digits.push_back({hl::info(*o).position.x, d});
  std::sort(digits.begin(), digits.end());
  int v = 0;
  for (auto& [x, d] : digits) v = v * 10 + d;
  return v;
}

// A touch on the object's centre delivered before the next frame, released one frame later.
inline void pressOn(const std::shared_ptr<pf::DisplayObject>& o, int id) {
  namespace hl = pf::headless;
  auto p = hl::centreOf(o);
  hl::touch(id, pf::TouchPhase::Began, p.x, p.y);
  hl::step(1);
  hl::touch(id, pf::TouchPhase::Ended, p.x, p.y);
}

}  // namespace botsupport
