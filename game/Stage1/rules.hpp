#pragma once
// Stage 1's rules, free of the scene: the count and its phases, an alarm clock's window, the grid the
// clocks stand on and the points a touch or a time-out costs.
#include <string>

namespace game::Stage1::rules {

// The count starts at 21100 and falls by 31 on every 10 ms game tick.
inline constexpr int kStartCount = 21100;
inline constexpr int kStep = 31;
// Above kGoFrom the lead-in is silent; down to kPlayFrom it shows Go; below it the clock runs.
inline constexpr int kGoFrom = 21000;
inline constexpr int kPlayFrom = 20000;
// Counted from the moment a clock stands: the hammers answer for 900, the clock rings out at 1000.
inline constexpr int kAnswerWindow = 900;
inline constexpr int kRingOut = 1000;
// Between a clock and the next: 50 down by 10 every 10 ms, the next on the 6th tick.
inline constexpr int kWaitFrom = 50, kWaitStep = 10, kWaitEveryMs = 10;

// The grid: columns 1 to 3 under the three hammers, rows 1 to 3 from the top.
constexpr float cellX(int column) { return 50.0f + 110.0f * static_cast<float>(column - 1); }
constexpr float cellY(int row) { return 40.0f + 80.0f * static_cast<float>(row); }
// The hammer under a column's x.
inline std::string hammerAt(float x) { return x == cellX(1) ? "red" : x == cellX(2) ? "yellow" : "green"; }

// A point lost (a wrong hammer, once per clock, or a clock rung out), never below 0.
constexpr int lose(int points, int penalty) { return points > 0 ? points - penalty : points; }

}  // namespace game::Stage1::rules
