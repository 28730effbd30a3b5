#pragma once
// A player of stage 17 that reads only the display tree: the three buttons' faces, the foods drawn lit
// under the spotlight, the round-number picture.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.hpp"

namespace stage17bot {

namespace hl = pf::headless;

// The kind a picture shows: "Images/Stage17/b3.png" and "…/f3.png" show kind 3.
inline int kindOf(const pf::DisplayObject& o) {
  if (o.kind != pf::ObjKind::Image) return 0;
  const auto& f = static_cast<const pf::Image&>(o).file;
  auto dot = f.rfind(".png");
  if (dot == std::string::npos || dot < 1) return 0;
  return f[dot - 1] - '0';
}

struct Bot {
  int loseInRound = 0;  // 0: play every round through; r: a wrong press as round r's buttons show
  int delay = 3;        // frames from the first lit frame to the presses
  int64_t limit = 8000;  // frames

  struct Press {
    int64_t at;
    int button;  // 1 to 3
  };

  static int round() {
    auto r = hl::findByName("round");
    if (!r) return 0;
    const auto& f = static_cast<const pf::Image&>(*r).file;
    auto slash = f.rfind('/');
    return std::stoi(f.substr(slash + 1));
  }
  static std::vector<std::shared_ptr<pf::DisplayObject>> buttons() {
    std::vector<std::shared_ptr<pf::DisplayObject>> b;
    for (int i = 1; i <= 3; ++i)
      if (auto o = hl::findByName("button" + std::to_string(i)); o && o->visibleInEffect()) b.push_back(o);
    return b;
  }
  static std::shared_ptr<pf::DisplayObject> litFood(const std::string& row) {
    for (auto& o : hl::findAll([&](const pf::DisplayObject& d) {
           return d.name.rfind(row, 0) == 0 && d.alpha == 1.0f && d.visibleInEffect();
         }))
      return o;
    return nullptr;
  }
  static void touch(int id, pf::TouchPhase phase, const std::shared_ptr<pf::DisplayObject>& o) {
    auto p = hl::centreOf(o);
    hl::touch(id, phase, p.x, p.y);
  }

  // Plays until done() holds or the frame limit has passed.
  void play(const std::function<bool()>& done) {
    int64_t f0 = hl::frame();
    std::shared_ptr<pf::DisplayObject> seenPair;
    std::vector<Press> plan;
    std::vector<int> held;  // buttons whose touch ends on the next frame
    bool lost = false;
    while (!done() && hl::frame() - f0 < limit) {
      int64_t now = hl::frame();
      auto bs = buttons();
      for (int b : held)
        if (b <= static_cast<int>(bs.size())) touch(b, pf::TouchPhase::Ended, bs[b - 1]);
      held.clear();
      if (bs.size() == 3 && loseInRound != 0 && !lost && round() == loseInRound) {
        lost = true;
        touch(1, pf::TouchPhase::Began, bs[0]);
        held.push_back(1);
      } else if (bs.size() == 3) {
        auto lo = litFood("lower");
        if (lo && lo != seenPair) {
          seenPair = lo;
          auto up = litFood("upper");
          int kl = kindOf(*lo), ku = up ? kindOf(*up) : 0;
          int bl = 0, bu = 0;
          for (int i = 0; i < 3; ++i) {
            if (kindOf(*bs[i]) == kl) bl = i + 1;
            if (kindOf(*bs[i]) == ku) bu = i + 1;
          }
          if (bl) plan.push_back({now + delay, bl});
          if (bu) plan.push_back({bu == bl ? now + delay + 2 : now + delay, bu});
        }
        for (auto it = plan.begin(); it != plan.end();) {
          if (it->at != now) {
            ++it;
            continue;
          }
          touch(it->button, pf::TouchPhase::Began, bs[it->button - 1]);
          held.push_back(it->button);
          it = plan.erase(it);
        }
      } else {
        plan.clear();
        seenPair = nullptr;
      }
      hl::step(1);
    }
  }
};

}  // namespace stage17bot
