#pragma once
// Stage 14's rules, free of the scene: the drift schedule, the moves of the two sides, the points and the
// pictures. The sides are kept as d = left y - right y; both are always d / 2 from their start height,
// on opposite sides of it.

namespace game::Stage14::rules {

inline constexpr int kStartInterval = 200;
inline constexpr int kMinInterval = 40;
inline constexpr int kTickStep = 10;
inline constexpr int kEndDrop = 80;    // a side this far below its start ends the game
inline constexpr int kPerFrame = 34;   // hundredths of a point per frame of play

// The game tick's schedule: a lead-in of 20 ticks, then drift steps that come faster and faster.
struct Schedule {
  int interval = kStartInterval;
  int count = kStartInterval;
  bool inPlay = false;

  enum class Tick { LeadIn, Wait, Drift };
  // One tick of the game timer: LeadIn while the lead-in runs (Go shows), Drift when a drift step is due
  // (the first one also starts the play), Wait between steps.
  Tick tick() {
    count -= kTickStep;
    if (count >= 0) return inPlay ? Tick::Wait : Tick::LeadIn;
    inPlay = true;
    if (interval > kMinInterval) interval -= kTickStep;
    count = interval;
    return Tick::Drift;
  }
};

// A drift step: the lower side sinks 1.5 and the other rises 1.5; when level, coin 1 sinks the left side
// and coin 2 the right.
constexpr int drift(int d, int coin) {
  if (d > 0) return d + 3;
  if (d < 0) return d - 3;
  return coin == 1 ? 3 : -3;
}

// A press: button 1 (left) pushes the left side 0.5 down, button 2 the right side.
constexpr int press(int d, int button) { return button == 1 ? d + 1 : d - 1; }

// Either side 80 units below its start.
constexpr bool ended(int d) { return d >= 2 * kEndDrop || d <= -2 * kEndDrop; }

// The points after a frame count (34 a frame): the count / 100 + 0.5, rounded half up.
constexpr int points(int frameCount) { return frameCount / 100 + 1; }

// What each side shows by d.
enum class Look { LeftLow, Level, RightLow };
constexpr Look look(int d) { return d > 10 ? Look::LeftLow : d < -10 ? Look::RightLow : Look::Level; }

}  // namespace game::Stage14::rules
