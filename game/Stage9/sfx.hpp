#pragma once
// Stage 9's sound table.
#include "game/playScene.hpp"

namespace game::Stage9::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every press that a button judges
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage9/Camera Flashing.mp3"}});
}

}  // namespace game::Stage9::sfx
