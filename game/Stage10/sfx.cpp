/*
 * Hands playScene::soundTable the function that loads stage 10's four own sounds, so callers reach
 * them only through table().
 */
#include "game/Stage10/sfx.hpp"

namespace game::Stage10::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.soundDog = pf::audio::loadSound("Sound/Stage10/Dog1.mp3");
    t.soundHorn = pf::audio::loadSound("Sound/Stage10/whistle.mp3");
    t.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage10::sfx
