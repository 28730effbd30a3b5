/*
 * Fills stage 16's own four sounds into the table that playScene::soundTable builds, two from its
 * folder and two global ones.
 */
#include "game/Stage16/sfx.hpp"

namespace game::Stage16::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.doorOpenSound = pf::audio::loadSound("Sound/Stage16/doorOpen.mp3");
    t.click = pf::audio::loadSound("Sound/Stage16/button-16.mp3");
    t.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage16::sfx
