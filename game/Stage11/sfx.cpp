/*
 * Hands playScene::soundTable the function that loads stage 11's two own sounds, walk and
 * clickSound.
 */
#include "game/Stage11/sfx.hpp"

namespace game::Stage11::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.walk = pf::audio::loadSound("Sound/Stage11/walk.mp3");
    t.clickSound = pf::audio::loadSound("Sound/Stage11/btt.mp3");
  });
}

}  // namespace game::Stage11::sfx
