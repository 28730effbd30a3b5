/*
 * Extends the shared stage sounds with this stage's click, through soundTable.
 */
#include "game/Stage9/sfx.hpp"

namespace game::Stage9::sfx {

const Table& table() {
  return playScene::soundTable<Table>(
      [](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage9/Camera Flashing.mp3"); });
}

}  // namespace game::Stage9::sfx
