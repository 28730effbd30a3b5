#pragma once
// Stage 10's sound table.
#include "game/playScene.hpp"

namespace game::Stage10::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound soundDog;   // at each deal, repeated 1 to 3 times
  pf::audio::Sound soundHorn;  // a honk that was still due
  pf::audio::Sound wrong;      // a honk too many
  pf::audio::Sound cutSound;   // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::soundDog, "Sound/Stage10/Dog1.mp3"},
      {&Table::soundHorn, "Sound/Stage10/whistle.mp3"},
      {&Table::wrong, "Sound/global/wrong.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage10::sfx
