#pragma once
// The one list of the game's scenes, and the reset of every module's run state.

namespace game {

// Registers every scene of the game with the current runtime's scene manager.
void registerScenes();

}  // namespace game
