/*
 * Forwards the program's start call to the game's main module.
 */
#include "start.hpp"
#include "game/main.hpp"

namespace game {

void start() { main::start(); }

}  // namespace game
