#pragma once
// Stage 15's rules, free of the scene: round limits, the round clock, the rating and the value.
#include <cmath>
#include <vector>

namespace game::Stage15::rules {

inline constexpr int kRounds = 10;
inline constexpr int kFirstLimit = 2100;
inline constexpr int kLimitStep = 100;
inline constexpr int kClockStep = 123;  // per 100 ms tick of the round clock

// The round clock's limit L of round r (1 to 10): 2100 down by 100 a round.
constexpr int roundLimit(int round) { return kFirstLimit - kLimitStep * (round - 1); }

// The rating of a reaction time t (real ms) against the round's limit: below 0.4 L perfect, below 0.6 L
// good, else ok. Compared as 10 t against 4 L and 6 L, so the bounds are exact.
enum class Rating { Perfect, Good, Ok };
inline Rating rate(double t, int limit) {
  if (10 * t < 4.0 * limit) return Rating::Perfect;
  if (10 * t < 6.0 * limit) return Rating::Good;
  return Rating::Ok;
}

// The value of a finished game: the mean reaction time, rounded down.
inline int value(const std::vector<double>& times) {
  double sum = 0;
  for (double t : times) sum += t;
  return static_cast<int>(std::floor(sum / kRounds));
}

}  // namespace game::Stage15::rules
