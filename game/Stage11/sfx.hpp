#pragma once
// Stage 11's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage11::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound walk;        // looped while she walks
  pf::audio::Sound clickSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::walk, "Sound/Stage11/walk.mp3"},
      {&Table::clickSound, "Sound/Stage11/btt.mp3"},
  });
}

}  // namespace game::Stage11::sfx
