#pragma once
// Stage 11's sound table: the frame's shared sounds and its own.
#include "game/playScene.hpp"

namespace game::Stage11::sfx {

struct Table : playScene::StageSounds {
  pf::audio::Sound walk;        // looped while she walks
  pf::audio::Sound clickSound;  // not played by the scene
};

// Loaded whole the first time it is asked for in a run.
const Table& table();

}  // namespace game::Stage11::sfx
