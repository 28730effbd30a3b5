#pragma once
// Stage 15's sound table.
#include "platform/audio.hpp"

namespace game::Stage15::sfx {

struct Table {
  pf::audio::Sound clickSound;  // each touch that begins on either button
  pf::audio::Sound themeMusic;  // looped, from the start of each game
  pf::audio::Sound actionSound;  // once per game, when Go shows
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Stage15::sfx
