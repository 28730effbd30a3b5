/*
 * Adds the lane button click to the shared stage sounds.
 */
#include "game/Stage12/sfx.hpp"

namespace game::Stage12::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage12/btt.mp3"); });
}

}  // namespace game::Stage12::sfx
