#pragma once
// What the program runs once its window and runtime exist: the game's entry module.

namespace game {

// Registers the scenes, installs the run's listeners and goes to the first scene.
void start();

}  // namespace game
