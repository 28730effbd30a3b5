/*
 * Adds the answer buttons' press sound to stage 17's table.
 */
#include "game/Stage17/sfx.hpp"

namespace game::Stage17::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage17/press.mp3"); });
}

}  // namespace game::Stage17::sfx
