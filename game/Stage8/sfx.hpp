#pragma once
// Stage 8's sound table.
#include "game/playScene.hpp"

namespace game::Stage8::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every touch that a pole answers
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({{&Table::clickSound, "Sound/Stage8/pop.mp3"}});
}

}  // namespace game::Stage8::sfx
