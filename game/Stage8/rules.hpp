#pragma once
// Stage 8's rules, apart from the scene: the dishes, the poles, the tap that marks or moves a dish,
// the clock counts and the result in whole seconds.
#include <array>
#include <cmath>
#include <optional>

namespace game::Stage8::rules {

inline constexpr int kDishes = 5;
inline constexpr std::array<float, 3> kPoleX{50, 160, 270};
inline constexpr float kTargetX = 270;
inline constexpr int kLeadInStart = 61000;  // 60000 plus 1000
inline constexpr int kLeadInEnd = 60000;
inline constexpr int kStep = 123;           // per 100 ms game tick
inline constexpr int kMinimumMoves = 31;

// Dish i (1 to 5, widest first) at 100 − 10 i percent of 120 × 90, stacked 20 apart from the foot.
inline constexpr float dishWidth(int i) { return 120.0f * static_cast<float>(100 - 10 * i) / 100.0f; }
inline constexpr float dishHeight(int i) { return 90.0f * static_cast<float>(100 - 10 * i) / 100.0f; }
inline constexpr float startY(int i, float footY) { return footY - 20.0f * static_cast<float>(i - 1); }

// What a tap on a pole does, from the marked dish and the pole's top dish (its narrowest unmarked one).
struct Tap {
  enum class Kind {
    Keep,         // the pole's top dish is narrower than the marked one: nothing moves, it stays marked
    MoveOnto,     // the marked dish goes 20 above the pole's top dish
    MoveToFoot,   // the pole is empty: the marked dish goes to the foot of the stacks
    Mark,         // nothing marked: the pole's top dish is marked
    UnmarkAll,    // nothing marked, the pole empty: nothing changes
  };
  Kind kind = Kind::UnmarkAll;
  float startAlpha = 1;  // opacity a move starts from
};

// Dishes are compared by width: a higher id is a narrower dish.
inline Tap judgeTap(std::optional<int> marked, std::optional<int> top) {
  if (marked) {
    if (top && dishWidth(*top) < dishWidth(*marked)) return {Tap::Kind::Keep, 0.7f};
    if (top) return {Tap::Kind::MoveOnto, 0.5f};
    return {Tap::Kind::MoveToFoot, 0.7f};
  }
  if (top) return {Tap::Kind::Mark, 0.7f};
  return {Tap::Kind::UnmarkAll, 1.0f};
}

// The result: whole seconds of the elapsed count, plus one (elapsed / 1000 + 0.5, rounded half up).
inline int resultSeconds(int elapsed) {
  return static_cast<int>(std::floor(static_cast<double>(elapsed) / 1000.0 + 0.5 + 0.5));
}

// The elapsed count after game tick n: it starts rising on the first tick below kLeadInEnd (tick 9).
inline constexpr int firstPlayTick() {
  int t = 0, c = kLeadInStart;
  while (c >= kLeadInEnd) {
    c -= kStep;
    ++t;
  }
  return t;
}
inline constexpr int elapsedAfterTick(int n) { return n < firstPlayTick() ? 0 : kStep * (n - firstPlayTick() + 1); }

}  // namespace game::Stage8::rules
