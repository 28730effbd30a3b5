#pragma once
// Stage 5's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage5::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound okSound;   // a tap that a button still owed
  pf::audio::Sound wrong;     // a tap that takes a button below zero
  pf::audio::Sound cutSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::okSound, "Sound/Stage5/Stagte5__wo.mp3"},
      {&Table::wrong, "Sound/global/wrong.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage5::sfx
