#pragma once
// Stage 6's sound table.
#include "platform/audio.hpp"

namespace game::Stage6::sfx {

struct Table {
  pf::audio::Sound themeMusic;   // looped, from the first round's lead-in to the end of the game
  pf::audio::Sound clickSound;   // every press an answer button takes
  pf::audio::Sound actionSound;  // once per game, when Go shows
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Stage6::sfx
