#include "game/Stage13/rules.hpp"

namespace game::Stage13::rules {

Row makeRow(const std::function<int(int, int)>& draw) {
  Row row;
  row.cells.reserve(kRowCells + 1);
  row.cells.push_back({true, "", false, 0});  // cell 1: open water at the origin
  for (int i = 2; i <= 4; ++i) row.cells.push_back({false, "blue", false, 0});
  for (int i = 5; i <= kRowCells; ++i) {
    if (row.size() >= i) continue;  // made already: the red float after a gap
    if (draw(1, 2) == 2) {
      row.cells.push_back({false, "blue", false, 0});
    } else {
      row.cells.push_back({true, "", false, 0});
      row.cells.push_back({false, "red", false, 0});  // may be cell 101
    }
  }

  int cell = draw(10, 15);
  while (row.isGap(cell)) cell = draw(10, 15);
  row.giftCells.push_back(cell);
  for (int spacing : kGiftSpacing) {
    cell += spacing;
    if (row.isGap(cell)) ++cell;  // onto the red float behind the gap
    row.giftCells.push_back(cell);
  }
  for (int k : row.giftCells) {
    const int picture = draw(1, 6);
    if (Cell* c = row.at(k)) {
      c->gift = true;
      c->giftPicture = picture;
    }
  }
  return row;
}

}  // namespace game::Stage13::rules
