#pragma once
// Stage 13's row of floats and gaps with its nine gifts, made from a draw of whole numbers.
#include <functional>
#include <string>
#include <vector>

namespace game::Stage13::rules {

struct Cell {
  bool gap = false;
  std::string color;  // "blue", "red", or empty for a gap
  bool gift = false;
  int giftPicture = 0;  // 1 to 6 where the cell carries a gift
};

struct Row {
  std::vector<Cell> cells;  // cells[0] is cell 1
  std::vector<int> giftCells;  // the nine cell numbers, in order

  int size() const { return static_cast<int>(cells.size()); }
  // Cell k (from 1); nullptr past either end.
  const Cell* at(int k) const { return k >= 1 && k <= size() ? &cells[static_cast<size_t>(k - 1)] : nullptr; }
  Cell* at(int k) { return k >= 1 && k <= size() ? &cells[static_cast<size_t>(k - 1)] : nullptr; }
  bool isGap(int k) const {
    const Cell* c = at(k);
    return c && c->gap;
  }
};

constexpr int kRowCells = 100;
constexpr int kGifts = 9;
// Cells between each gift and the next, as placed.
constexpr int kGiftSpacing[kGifts - 1] = {10, 9, 8, 7, 6, 6, 9, 6};

// draw(lo, hi) gives a whole number from lo to hi inclusive.
Row makeRow(const std::function<int(int, int)>& draw);

// Screen-independent place of cell k within the row's group.
constexpr float cellX(int k) { return 25.0f + 45.0f * static_cast<float>(k - 1); }

}  // namespace game::Stage13::rules
