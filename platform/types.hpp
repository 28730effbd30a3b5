#pragma once
#include <cstdint>
#include <functional>

namespace pf {

// The scene or popup that started a timer, transition or listener. Owner{} belongs to nobody.
struct Owner {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Owner a, Owner b) { return a.id == b.id; }
};

// Handles name a timer, transition or listener; they may outlive it, and calls on a finished one do nothing.
struct TimerHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(TimerHandle a, TimerHandle b) { return a.id == b.id; }
};
struct TransitionHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(TransitionHandle a, TransitionHandle b) { return a.id == b.id; }
};
struct ListenerHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };
inline const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "";
}
inline bool endsTouch(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

struct Point {
  float x = 0, y = 0;
};

struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// Frame time in thirds of a millisecond: frame k is at k × 100 exactly (k × 1000 / 30 ms).
using Thirds = int64_t;
inline constexpr Thirds kThirdsPerFrame = 100;
inline constexpr double kFramesPerSecond = 30.0;
inline Thirds msToThirds(double ms) { return ms <= 0 ? 0 : static_cast<Thirds>(ms * 3.0 + 0.5); }
inline double thirdsToMs(Thirds t) { return static_cast<double>(t) / 3.0; }

}  // namespace pf
