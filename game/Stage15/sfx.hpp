#pragma once
// Stage 15's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage15::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // each touch that begins on either button
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage15/click.mp3"}});
}

}  // namespace game::Stage15::sfx
