#pragma once
// Stage 7's rules that need no scene: the question, its three tiles and the taps they owe.
#include <array>

namespace game::Stage7::rules {

inline constexpr int kLimit = 1900;

struct Question {
  int a = 1, b = 1;
  int operation = 1;  // 1 addition, 2 subtraction
  int result = 2;
  int resultSlot = 1;  // 1 to 3
  int random0 = 1;     // which other slot takes randomResult1
  int randomResult1 = 1, randomResult2 = 1;
  std::array<int, 3> tile{};  // the number on the tile in slots 1 to 3
  std::array<int, 3> owed{};  // 0 on a tile that shows the result, 1 on every other
};

// Lays out the tiles from the draws (a, b and the operation already final).
Question layTiles(int a, int b, int operation, int resultSlot, int random0, int randomResult1, int randomResult2);
// Draws a, b, the operation (b again while a is below b in a subtraction), the result's slot,
// random0, randomResult1 (never the result) and randomResult2 (never randomResult1), in that order.
Question dealQuestion();

}  // namespace game::Stage7::rules
