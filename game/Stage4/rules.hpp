#pragma once
// Stage 4's rules that need no scene: the deal of a round, the closet's growth, the round's judgement.
#include <array>

#include "platform/random.hpp"

namespace game::Stage4::rules {

constexpr int kCells = 12;
constexpr int kGarments = 6;
constexpr int kRounds = 10;
constexpr int kRoundLimit = 5100;  // nominal ms at every deal
constexpr int kStep = 31;
constexpr int kTimeOutMean = 5000;  // the value a round clock that ran out hands to the fail popup

// Garments in the closet for the next round: by 2 while below 7, then by 1 while below 12.
constexpr int grow(int n) { return n < 7 ? n + 2 : n < 12 ? n + 1 : n; }

constexpr float cellX(int cell) { return 63.0f + 65.0f * static_cast<float>((cell - 1) % 4); }
constexpr float cellY(int cell, float Y) {
  const int row = (cell - 1) / 4;
  return row == 0 ? Y - 146 : row == 1 ? Y - 54 : Y + 38;
}
constexpr float slotX(int slot) { return 55.0f + 105.0f * static_cast<float>(slot - 1); }

struct Deal {
  std::array<int, 3> buttons{};    // garments A, B, C on answer buttons 1 to 3
  std::array<int, kCells> cells{}; // the garment of cells 1 to 12, 0 for none
  std::array<int, 3> counts{};     // taps each answer button owes
};

// A, then B ≠ A, cell 1 = A and cell 2 = B, cells 3 to n one garment each, then C ≠ A, B; each button
// owes as many taps as cells hold its garment.
inline Deal deal(int n) {
  Deal d;
  const int a = pf::random::integer(1, kGarments);
  int b = 0;
  do b = pf::random::integer(1, kGarments);
  while (b == a);
  d.cells[0] = a;
  d.cells[1] = b;
  for (int i = 2; i < n && i < kCells; ++i) d.cells[static_cast<size_t>(i)] = pf::random::integer(1, kGarments);
  int c = 0;
  do c = pf::random::integer(1, kGarments);
  while (c == a || c == b);
  d.buttons = {a, b, c};
  for (size_t s = 0; s < 3; ++s)
    for (int g : d.cells)
      if (g == d.buttons[s]) ++d.counts[s];
  return d;
}

}  // namespace game::Stage4::rules
