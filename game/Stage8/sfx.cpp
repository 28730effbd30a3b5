/*
 * Builds the stage's sound table, adding the poles' tap sound to the shared ones.
 */
#include "game/Stage8/sfx.hpp"

namespace game::Stage8::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage8/pop.mp3"); });
}

}  // namespace game::Stage8::sfx
