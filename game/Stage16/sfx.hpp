#pragma once
// Stage 16's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage16::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound doorOpenSound;  // every time the door opens on a turn
  pf::audio::Sound click;          // not played by the scene (the corner buttons play the shared click)
  pf::audio::Sound wrong;          // not played by the scene
  pf::audio::Sound cutSound;       // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::doorOpenSound, "Sound/Stage16/doorOpen.mp3"},
      {&Table::click, "Sound/Stage16/button-16.mp3"},
      {&Table::wrong, "Sound/global/wrong.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage16::sfx
