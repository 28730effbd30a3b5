#pragma once
// Stage 14's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage14::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // each touch that begins on either button (stage 1's file)
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage1/click.mp3"}});
}

}  // namespace game::Stage14::sfx
