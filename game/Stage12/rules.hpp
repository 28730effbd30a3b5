#pragma once
// Stage 12's rules that need no scene: lanes, the rating of a reaction time, the game's value.
#include <cmath>

namespace game::Stage12::rules {

constexpr float laneX(int lane) { return 50.0f + 110.0f * static_cast<float>(lane - 1); }
inline int laneOf(float x) { return static_cast<int>(std::floor((x - 50.0f) / 110.0f + 0.5f)) + 1; }

constexpr double kFlightMs = 800;
enum class Rating { Perfect, Good, Ok };
// Below 0.4 of the flight perfect, below 0.6 good, otherwise ok.
constexpr Rating rate(double reactionMs) {
  return reactionMs < 0.4 * kFlightMs ? Rating::Perfect : reactionMs < 0.6 * kFlightMs ? Rating::Good : Rating::Ok;
}

// The mean of ten reaction times, its whole part plus one.
inline int valueOf(double sum) { return sum <= 0 ? 1 : static_cast<int>(std::floor(sum / 10.0)) + 1; }

// Ticks of the 100 ms game tick from the end of a catch to the next launch, for a gap count: the count
// falls by 100 a tick and the note comes on the tick it falls below 0.
constexpr int gapTicks(int gap) { return gap < 0 ? 1 : gap / 100 + 1; }

}  // namespace game::Stage12::rules
