/*
 * Fills stage 5's sound table by handing the frame's soundTable a loader that sets the tap, wrong
 * and cut sounds.
 */
#include "game/Stage5/sfx.hpp"

namespace game::Stage5::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.okSound = pf::audio::loadSound("Sound/Stage5/Stagte5__wo.mp3");
    t.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage5::sfx
