#pragma once
// Stage 2's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage2::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every press on an arrow
  pf::audio::Sound gameOverSound;  // the toilet's fall, at half volume
  pf::audio::Sound collisionSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::clickSound, "Sound/Stage2/Swoosh.mp3"},
      {&Table::gameOverSound, "Sound/Stage2/toilet2.mp3"},
      {&Table::collisionSound, "Sound/Stage2/collision.mp3"},
  });
}

}  // namespace game::Stage2::sfx
