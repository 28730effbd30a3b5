#pragma once
// Stage 6's rules that need no scene: the buttons and the row of a round, its timeline on the round
// tick, the window clock, the rating of a reaction and the end of a game.
#include <array>
#include <vector>

namespace game::Stage6::rules {

inline constexpr int kKinds = 6;
inline constexpr int kFirstRow = 3, kLongestRow = 6, kRounds = 10;

// Three different kinds: the first 1 to 6, the second one of the five others, the third one of the
// four left, each equally likely.
std::array<int, 3> dealButtons();
// n foods: the first two of the first two buttons' kinds, the rest random kinds 1 to 6.
std::vector<int> dealRow(const std::array<int, 3>& buttons, int n);
// Presses owed per kind (index 1 to 6; 0 unused): the foods of the row of each button's kind.
std::array<int, kKinds + 1> owedPresses(const std::array<int, 3>& buttons, const std::vector<int>& row);

// Geometry of the row (content width w): food i (1 to n) at x within the row, the row's start and end x.
float foodX(int i, float w);
float rowStartX(int n, float w);
float rowEndX(float w);
inline int slideMs(int n) { return 1300 * n; }

// The round tick's phases by its tick number k (1, 2, ...).
enum class Phase { LeadIn, Pass, Window, Lost };
Phase phaseAt(int k, int n);
inline int firstWindowTick(int n) { return 13 * n + 6; }
// The window's time left on its j-th tick (1 to 30): 3000 down to 100.
inline int windowLeft(int j) { return 3000 - 100 * (j - 1); }

enum class Rating { Perfect, Good, Ok };
Rating rate(double reactionMs);  // below 1000 perfect, below 2000 good, else ok

inline int nextRowLength(int n) { return n < kLongestRow ? n + 1 : n; }

// How a game with w rounds won ends: the fail popup below 6, else the win popup with w - 5 stars.
struct End {
  bool win = false;
  int value = 0, stars = 0;
};
End endFor(int roundsWon);

}  // namespace game::Stage6::rules
