/*
 * Hands the shared table builder the one sound this stage adds.
 */
#include "game/Stage14/sfx.hpp"

namespace game::Stage14::sfx {

const Table& table() {
  return playScene::soundTable<Table>(
      [](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage1/click.mp3"); });
}

}  // namespace game::Stage14::sfx
