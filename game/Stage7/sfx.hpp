#pragma once
// Stage 7's sound table.
#include "platform/audio.hpp"

namespace game::Stage7::sfx {

struct Table {
  pf::audio::Sound themeMusic;   // looped, from the scene's creation and from Init
  pf::audio::Sound actionSound;  // once per game, when Go shows
  pf::audio::Sound click;        // a tap that a tile still owed
  pf::audio::Sound wrong;        // a tap that takes a tile below zero
  pf::audio::Sound cutSound;     // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Stage7::sfx
