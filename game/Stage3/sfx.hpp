#pragma once
// Stage 3's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage3::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound teeth;  // every step that stays on the track
  pf::audio::Sound wrong;  // the step off the track
  pf::audio::Sound cutSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::teeth, "Sound/Stage3/teeth.mp3"},
      {&Table::wrong, "Sound/global/wrong.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage3::sfx
