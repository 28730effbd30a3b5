#pragma once
// Stage 4's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage4::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound click;  // a tap that a button still owed
  pf::audio::Sound wrong;  // a tap that takes a count below zero
  pf::audio::Sound cutSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::click, "Sound/Stage4/click.mp3"},
      {&Table::wrong, "Sound/global/wrong.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage4::sfx
