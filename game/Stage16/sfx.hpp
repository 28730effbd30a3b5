#pragma once
// Stage 16's sound table.
#include "platform/audio.hpp"

namespace game::Stage16::sfx {

struct Table {
  pf::audio::Sound themeMusic;  // looped, from creation and from Init
  pf::audio::Sound actionSound;  // once per game, when Go shows
  pf::audio::Sound doorOpenSound;  // every time the door opens on a turn
  pf::audio::Sound timeStop;  // the game clock ran out
  pf::audio::Sound timeOut;  // not played by the scene
  pf::audio::Sound click;  // not played by the scene
  pf::audio::Sound wrong;  // not played by the scene
  pf::audio::Sound cutSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Stage16::sfx
