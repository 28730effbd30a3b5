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
const Table& table();

}  // namespace game::Stage13::sfx
