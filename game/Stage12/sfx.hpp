#pragma once
// Stage 12's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage12::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every press on a lane button
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage12/btt.mp3"}});
}

}  // namespace game::Stage12::sfx
