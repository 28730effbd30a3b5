#pragma once
// Stage 2's rules that need no scene: the paper rate, the columns, the catch and loss tests.
#include "platform/random.hpp"

namespace game::Stage2::rules {

constexpr int kStartCount = 20100;  // nominal ms at the start of every game
constexpr int kStep = 31;           // per 10 ms tick of the play clock
constexpr int kColumns = 4;
constexpr float kPitch = 64;        // column c stands at x = 64 × c
constexpr double kFallMs = 1300;    // every paper's fall, real ms
constexpr float kToiletHalfHeight = 56;  // 112 on the screen at scale 0.5

// The rate factor in hundredths for the count after a tick: 1.3 above 17000, 0.6 × 1.3 above 14000,
// 0.4 × 1.3 above 10000, 0.3 × 1.3 below that.
constexpr int rateHundredths(int count) {
  if (count > 17000) return 130;
  if (count > 14000) return 78;
  if (count > 10000) return 52;
  return 39;
}

// A paper comes when the frame counter has reached 30 × the factor: 39, 23.4, 15.6 or 11.7, so on the
// 39th, 24th, 16th or 12th frame. Worked in whole hundredths, so no factor ever misses its frame.
constexpr int spawnFrames(int hundredths) { return (30 * hundredths + 99) / 100; }

constexpr float columnX(int column) { return kPitch * static_cast<float>(column); }

// A column from 1 to 4, drawn again while it equals the previous one (0: none yet).
inline int drawColumn(int previous) {
  int c = 0;
  do c = pf::random::integer(1, kColumns);
  while (c == previous);
  return c;
}

// A paper whose centre has reached the toilet's centre height is lost, in any column.
constexpr bool lost(float paperY, float toiletY) { return paperY >= toiletY; }
// The toilet in the paper's column, the paper's centre within 56 above the toilet's.
constexpr bool caught(float paperX, float paperY, float toiletX, float toiletY) {
  return paperX == toiletX && paperY >= toiletY - kToiletHalfHeight;
}

// The toilet falls once it stands at x 0 or less, or at the display width or more.
constexpr bool falls(float toiletX, float displayWidth) { return toiletX <= 0 || toiletX >= displayWidth; }

}  // namespace game::Stage2::rules
