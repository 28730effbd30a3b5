#pragma once
// Stage 1's sound table.
#include <string>

namespace game::Stage1::sfx {

struct Table {
  std::string clickSound, themeMusic, actionSound, timeOut, timeStop, cutSound;
};
// Loaded on first use in a run.
const Table& table();

}  // namespace game::Stage1::sfx
