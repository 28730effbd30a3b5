/*
 * Loads stage 1's own sounds through a loader function handed to playScene::soundTable.
 */
#include "game/Stage1/sfx.hpp"

namespace game::Stage1::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.clickSound = pf::audio::loadSound("Sound/Stage1/click.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage1::sfx
