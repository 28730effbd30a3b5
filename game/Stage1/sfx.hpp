#pragma once
// Stage 1's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage1::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound clickSound;  // every touch a hammer answers
  pf::audio::Sound cutSound;    // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::clickSound, "Sound/Stage1/click.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage1::sfx
