#pragma once
// Stage 7's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage7::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound click;     // a tap that a tile still owed (not the pause and replay buttons' click)
  pf::audio::Sound wrong;     // a tap that takes a tile below zero
  pf::audio::Sound cutSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::click, "Sound/Stage7/click.mp3"},
      {&Table::wrong, "Sound/global/wrong.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage7::sfx
