#pragma once
// Stage 18's rules that need no scene: a mosquito's phases on its phase timer, the places of a turn,
// the turn's rating and mean, the game's value.
#include <array>

#include "game/playScene.hpp"

namespace game::Stage18::rules {

inline constexpr int kFlight = 500;   // nominal ms of flying off
inline constexpr int kLanded = 1500;  // nominal ms landed
inline constexpr int kTurns = 10;

// The phase timer's count starts at flight + landed + P + Q + 100 and drops by 100 a tick.
int startCount(int P, int Q);
enum class Phase { Approach1, Approach2, Landed, Flying, Escaped };
Phase phaseAt(int T, int P);

// An approach time: 300 × a whole number from 1 to 3.
int drawApproach();
// The three columns in a random order: the first from 1 to 3, the second from the two left.
std::array<int, 3> columnOrder();
float columnX(int column);  // 60, 160, 260
// The column's height: 1: Y + 60; 2: Y + 60 − 110 × (r − 1), r 1 to 3; 3: Y + 60 − 50 × (r − 1), r 1 to 2.
float drawColumnY(int column, float contentCentreY);

// A turn's mean (sum / 3): perfect below 600, good below 800, ok from 800; shown rounded down.
Ratings::Kind rateTurn(double mean);
int turnMeanShown(double turnSum);

// The game's value: sum / 30 + 0.5 rounded half up, the whole part of the mean plus 1.
int value(double gameSum);

}  // namespace game::Stage18::rules
