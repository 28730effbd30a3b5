#pragma once
// Stage 9's rules, apart from the scene: round limits, the phases of a round's game clock, the rating
// of a reaction time and the result of ten of them.
#include <cmath>

namespace game::Stage9::rules {

inline constexpr int kRounds = 10;
inline constexpr int kFirstLimit = 2100;
inline constexpr int kLimitDrop = 50;   // after every won round
inline constexpr int kLeadExtra = 600;  // the game clock starts at the limit plus this
inline constexpr int kStep = 123;       // per 100 ms game tick

inline constexpr int roundLimit(int round) { return kFirstLimit - kLimitDrop * (round - 1); }

enum class Phase { Lead, Dogs, Lost };
inline constexpr Phase phaseOf(int clock, int limit) {
  if (clock >= limit) return Phase::Lead;
  if (clock >= 0) return Phase::Dogs;
  return Phase::Lost;
}
inline constexpr int clockAfterTick(int round, int tick) { return roundLimit(round) + kLeadExtra - kStep * tick; }
// The first tick of a round with the given phase.
inline constexpr int firstTickOf(int round, Phase p) {
  int t = 1;
  while (phaseOf(clockAfterTick(round, t), roundLimit(round)) != p) ++t;
  return t;
}

enum class Rating { Perfect, Good, Ok };
// Real milliseconds against the round's nominal limit, as plain numbers.
inline Rating rate(double reaction, int limit) {
  if (reaction < 0.4 * limit) return Rating::Perfect;
  if (reaction < 0.6 * limit) return Rating::Good;
  return Rating::Ok;
}

// The sum of the ten reaction times divided by ten, plus 0.5, rounded half up.
inline int value(double sum) { return static_cast<int>(std::floor(sum / kRounds + 0.5 + 0.5)); }

}  // namespace game::Stage9::rules
