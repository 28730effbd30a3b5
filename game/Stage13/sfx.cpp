/*
 * Adds four sounds to the shared stage sounds; three lie in the stage's own folder, cutSound in
 * the global one.
 */
#include "game/Stage13/sfx.hpp"

namespace game::Stage13::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.jumpSound = pf::audio::loadSound("Sound/Stage13/water-splash-2.mp3");
    t.bonusGetBikini = pf::audio::loadSound("Sound/Stage13/bonus_getbikini.mp3");
    t.splashWater = pf::audio::loadSound("Sound/Stage13/splash.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage13::sfx
