#pragma once
// Stage 13's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage13::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound jumpSound;       // every landing, at half volume
  pf::audio::Sound bonusGetBikini;  // a landing on a gift, at half volume
  pf::audio::Sound splashWater;     // a fall into a gap
  pf::audio::Sound cutSound;        // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
inline const Table& table() {
  return playScene::soundTable<Table>({
      {&Table::jumpSound, "Sound/Stage13/water-splash-2.mp3"},
      {&Table::bonusGetBikini, "Sound/Stage13/bonus_getbikini.mp3"},
      {&Table::splashWater, "Sound/Stage13/splash.mp3"},
      {&Table::cutSound, "Sound/global/cut.mp3"},
  });
}

}  // namespace game::Stage13::sfx
