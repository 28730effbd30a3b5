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
const Table& table();

}  // namespace game::Stage4::sfx
