/*
 * Fills in the stage's own sounds, one from its folder and two from the global sound folder.
 */
#include "game/Stage3/sfx.hpp"

namespace game::Stage3::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.teeth = pf::audio::loadSound("Sound/Stage3/teeth.mp3");
    t.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage3::sfx
