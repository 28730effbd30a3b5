/*
 * Supplies stage 15's sounds, its own click loaded by the callback.
 */
#include "game/Stage15/sfx.hpp"

namespace game::Stage15::sfx {

const Table& table() {
  return playScene::soundTable<Table>(
      [](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage15/click.mp3"); });
}

}  // namespace game::Stage15::sfx
