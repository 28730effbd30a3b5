#pragma once
// A player of stage 8 that reads only the display tree: the dishes' places, the poles, the clock text.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage8bot {

namespace hl = pf::headless;

inline const char* kPoles[] = {"leftButton", "centerButton", "rightButton"};
inline constexpr float kPoleX[] = {50, 160, 270};

// The 31 moves that carry n dishes from pole `from` to pole `to` (poles 1 to 3).
inline void solve(int n, int from, int to, std::vector<std::pair<int, int>>& out) {
  if (n == 0) return;
  solve(n - 1, from, 6 - from - to, out);
  out.push_back({from, to});
  solve(n - 1, 6 - from - to, to, out);
}

// The narrowest dish standing on pole p (dishes are named dish1, widest, to dish5), 0 when none.
inline int topDish(int p) {
  int top = 0;
  for (int i = 1; i <= 5; ++i) {
    auto d = hl::findByName("dish" + std::to_string(i));
    if (d && hl::info(*d).position.x == kPoleX[p - 1]) top = i;
  }
  return top;
}

// The clock text read back as nominal ms ("SS:h": seconds and hundredths); -1 while it is hidden.
inline int clockMs() {
  auto t = hl::findByName("scoreText");
  if (!t || !t->visibleInEffect()) return -1;
  const std::string s = hl::info(*t).text;
  auto colon = s.find(':');
  if (colon == std::string::npos) return -1;
  return std::stoi(s.substr(0, colon)) * 1000 + std::stoi(s.substr(colon + 1)) * 10;
}

// A touch on a pole: began on this frame, ended on the next.
inline void tapPole(int p, int id = 5) {
  botsupport::pressOn(hl::findByName(kPoles[p - 1]), id);
}

struct Bot {
  // Before the last move the bot waits until the clock shows at least this (nominal ms); -1: no wait.
  int lastMoveFrom = -1;
  std::function<void(int move)> beforeMove = nullptr;

  // Plays the 31 moves, each once the one before has landed. False when a move did not land.
  bool play() {
    std::vector<std::pair<int, int>> moves;
    solve(5, 1, 3, moves);
    for (size_t i = 0; i < moves.size(); ++i) {
      auto [from, to] = moves[i];
      if (beforeMove) beforeMove(static_cast<int>(i));
      if (i + 1 == moves.size() && lastMoveFrom >= 0 && !hl::runUntil([&] { return clockMs() >= lastMoveFrom; }, 3000))
        return false;
      const int dish = topDish(from);
      if (dish == 0) return false;
      auto d = hl::findByName("dish" + std::to_string(dish));
      tapPole(from);
      hl::step(1);
      tapPole(to);
      if (!hl::runUntil([&] { return hl::info(*d).position.x == kPoleX[to - 1] && d->alpha == 1; }, 10)) return false;
    }
    return true;
  }
};

}  // namespace stage8bot
