#pragma once
// The content size and centre layouts measure from, and the stage count: apart from the run's table
// (game/global1.hpp) and its records, so a layout reaches nothing else of it.
namespace game {

inline constexpr int kStageCount = 18;

// Content units: fixed when G is made (the current runtime's content width and height).
struct ContentSize {
  float W = 320, H = 569, X = 160, Y = 284.5f;
};

// G's content size and centre.
const ContentSize& contentSize();

}  // namespace game
