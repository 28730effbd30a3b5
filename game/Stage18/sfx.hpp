#pragma once
// Stage 18's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage18::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every touch that begins on a button, hit or miss
  pf::audio::Sound mos;         // a mosquito's buzz, looped until it is squashed or escapes
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::clickSound, "Sound/Stage18/slap.mp3"},
      {&Table::mos, "Sound/Stage18/Mosquito1.mp3"},
  });
}

}  // namespace game::Stage18::sfx
