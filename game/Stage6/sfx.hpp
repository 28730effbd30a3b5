#pragma once
// Stage 6's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage6::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every press an answer button takes
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage6/btt.mp3"}});
}

}  // namespace game::Stage6::sfx
