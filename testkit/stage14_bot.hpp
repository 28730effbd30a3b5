#pragma once
// A player of stage 14 that reads only the display tree: the heights of the two sides and the points
// row. It keeps the scale level, then lets one side sink so that the game ends on a chosen frame of play.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/Stage14/rules.hpp"
#include "platform/headless.hpp"
#include "testkit/bot_support.hpp"

namespace stage14bot {

namespace hl = pf::headless;

struct Bot {
  static constexpr int kLeadInFrames = 2000;  // the longest wait for the first frame of play
  int target;  // frames of play the game is to last: the points are 0.34 of it, plus 1
  std::function<void(int playFrame)> onFrame = nullptr;  // before each frame of play the bot runs

  static int readPoints() { return botsupport::readPoints(); }
  static bool pointsShown() {
    for (int d = 0; d <= 9; ++d)
      if (!hl::visibleByFile("Images/gui/" + std::to_string(d) + ".png").empty()) return true;
    return false;
  }
  static bool goShown() { return !hl::visibleByFile("Images/FONT/Go.png").empty(); }
  // d = left y - right y, read off the level pictures (each side's pictures move together).
  static int readD() {
    float l = hl::info(*hl::findByName("leftLevel")).position.y;
    float r = hl::info(*hl::findByName("rightLevel")).position.y;
    return static_cast<int>(std::lround(l - r));
  }
  // The frames of play (1 = the first) on which a drift step comes: the game's published rhythm.
  static std::set<int> driftFrames(int upTo) {
    std::set<int> out;
    game::Stage14::rules::Schedule s;
    for (int tick = 1, play = 0; play <= upTo + 1; ++tick) {
      bool inPlay = s.inPlay;
      auto t = s.tick();
      if (inPlay || t == game::Stage14::rules::Schedule::Tick::Drift) ++play;
      if (t == game::Stage14::rules::Schedule::Tick::Drift) out.insert(play);
    }
    return out;
  }
  static void press(int id) {
    auto p = hl::centreOf(hl::findByName(id == 1 ? "leftButton" : "rightButton"));
    hl::touch(5, "began", p.x, p.y);
    hl::touch(5, "ended", p.x, p.y);
  }

  // Plays until done() holds or the game has run well past its target.
  void play(const std::function<bool()>& done) {
    const auto drifts = driftFrames(target + 2);
    auto drift = [&](int j) { return drifts.count(j) ? 3 : 0; };
    // The highest |d| allowed after each frame before the target, so that one press a frame against
    // the drift never lets it reach 160 early.
    std::vector<int> cap(static_cast<size_t>(target) + 1, 159);
    for (int j = target - 2; j >= 1; --j)
      cap[static_cast<size_t>(j)] = std::min(159, cap[static_cast<size_t>(j + 1)] - drift(j + 1) + 1);
    // The lead-in, at most kLeadInFrames of the bot's own. The first frame of play hides Go and shows the
    // first point. A fresh scene shows no points; after a replay the last game's points stay until then,
    // so the bot waits for the lead-in's Go (or an empty row) before it takes the points for the play's.
    bool leadInSeen = false;
    for (int waited = 0; !done() && waited < kLeadInFrames; ++waited) {
      if (goShown() || !pointsShown()) leadInSeen = true;
      else if (leadInSeen) break;
      hl::step(1);
    }
    int j = 2;  // the frame about to run
    while (!done() && j <= target + 60) {
      if (onFrame) onFrame(j);
      int d = readD();
      int a = std::abs(d);
      int lower = d >= 0 ? 1 : 2, higher = 3 - lower;
      if (j < target - 150) {
        if (d != 0) press(higher);  // level it
      } else if (j == target) {
        press(lower);
      } else if (j < target) {
        // As high as the next frames allow: never 160 before the target frame.
        int best = -1;
        for (int p : {1, 0})
          if (a + p + drift(j) <= cap[static_cast<size_t>(j)]) {
            best = p;
            break;
          }
        if (best == 1 && d != 0) press(lower);
        if (best == 1 && d == 0) press(1);
        if (best == -1) press(higher);
      }
      hl::step(1);
      ++j;
    }
  }
};

}  // namespace stage14bot
