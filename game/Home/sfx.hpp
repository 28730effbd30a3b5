#pragma once
// The settings popup's sound table: the theme music, loaded on its own.
#include "platform/audio.hpp"

namespace game::Home::sfx {

struct Table {
  pf::audio::Sound themeMusic;  // "Sound/global/themeMusic.mp3"
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Home::sfx
