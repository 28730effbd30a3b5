/*
 * Puts the stage's slap and buzz sounds into the table that playScene::soundTable supplies.
 */
#include "game/Stage18/sfx.hpp"

namespace game::Stage18::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.clickSound = pf::audio::loadSound("Sound/Stage18/slap.mp3");
    t.mos = pf::audio::loadSound("Sound/Stage18/Mosquito1.mp3");
  });
}

}  // namespace game::Stage18::sfx
