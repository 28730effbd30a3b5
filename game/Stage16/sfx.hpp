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
const Table& table();

}  // namespace game::Stage16::sfx
