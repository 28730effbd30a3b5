#pragma once
// Stage 17's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage17::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every touch that begins on an answer button
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage17/press.mp3"}});
}

}  // namespace game::Stage17::sfx
