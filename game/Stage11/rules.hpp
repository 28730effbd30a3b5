#pragma once
// Stage 11's rules that need no scene: the lean in whole 0.2-degree units, the drift schedule, the
// walker band a lean shows, and the play time turned into points.
//
// The lean is kept as a whole number of units (one drift step is 1 unit, a press 2 units) so that the
// comparisons with 0, ±30 and ±60 degrees are exact; rotations are derived from it.
#include <cstdint>

namespace game::Stage11::rules {

constexpr int kUnitsPerDegree = 5;        // one unit is 0.2 degrees
constexpr int kPressUnits = 2;            // a press leans by 0.4 degrees
constexpr int kBandUnits = 30 * kUnitsPerDegree;  // 30 degrees
constexpr int kFallUnits = 60 * kUnitsPerDegree;  // 60 degrees

inline float degrees(int units) { return static_cast<float>(units) / static_cast<float>(kUnitsPerDegree); }

// Which walker picture shows for a lean. The names follow the layout keys.
enum class Band { Upright, Right30, FellRight, Left30, FellLeft };

constexpr Band bandOf(int units) {
  if (units >= kFallUnits) return Band::FellRight;
  if (units >= kBandUnits) return Band::Right30;
  if (units > -kBandUnits) return Band::Upright;
  if (units > -kFallUnits) return Band::Left30;
  return Band::FellLeft;
}
constexpr bool isFall(int units) { return units >= kFallUnits || units <= -kFallUnits; }
// The bands in which a drift step speeds the drift up further: from 30 up to 60 to either side.
constexpr bool inLeanBand(int units) {
  return (units >= kBandUnits && units < kFallUnits) || (units <= -kBandUnits && units > -kFallUnits);
}

// The drift: a counter lowered by 23 every tick; below 0 the lean steps one unit away from 0 and the
// counter is set back to an interval that only ever falls.
struct Drift {
  static constexpr int kStartInterval = 200;
  static constexpr int kTickStep = 23;
  int interval = kStartInterval;
  int counter = kStartInterval;

  struct Step {
    bool stepped = false;
    int delta = 0;           // units the lean moved (+1 or -1)
    Band turnedBand = Band::Upright;  // the band picture of the lean before the step
  };

  // One drift tick on the lean `units` (changed in place).
  Step tick(int& units) {
    Step s;
    counter -= kTickStep;
    if (counter >= 0) return s;
    if (interval > 45) interval -= 10;
    const int before = units;
    s.stepped = true;
    s.delta = before >= 0 ? 1 : -1;  // a lean of exactly 0 drifts to the right
    units += s.delta;
    if (inLeanBand(before) && interval > 30) interval -= 5;
    s.turnedBand = bandOf(before);
    counter = interval;
    return s;
  }
};

// Play time in whole milliseconds → the points on the screen: whole 200 ms periods.
constexpr int64_t shownPoints(int64_t t) { return t <= 0 ? 0 : t / 200; }
// The final time in hundredths of the 2-second unit (t ÷ 2000 rounded to hundredths, halves up).
constexpr int64_t finalHundredths(int64_t t) { return t + 10 <= 0 ? 0 : (t + 10) / 20; }
// The result: 10 × final time − 0.5 rounded half up, i.e. whole 200 ms periods in t + 10 ms.
constexpr int64_t finalPoints(int64_t t) { return finalHundredths(t) / 10; }

}  // namespace game::Stage11::rules
