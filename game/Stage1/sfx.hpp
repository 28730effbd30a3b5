#pragma once
// Stage 1's sound table.
#include "platform/audio.hpp"

namespace game::Stage1::sfx {

struct Table {
  pf::audio::Sound clickSound;   // every touch a hammer answers
  pf::audio::Sound themeMusic;   // looped, from init
  pf::audio::Sound actionSound;  // once per game, when Go shows
  pf::audio::Sound timeOut;      // the warning tick of the last five seconds
  pf::audio::Sound timeStop;     // the clock ran out
  pf::audio::Sound cutSound;     // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Stage1::sfx
