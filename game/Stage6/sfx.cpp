/*
 * Builds the stage's sound table, adding the answer buttons' sound to the shared ones.
 */
#include "game/Stage6/sfx.hpp"

namespace game::Stage6::sfx {

const Table& table() {
  return playScene::soundTable<Table>(
      [](Table& t) { t.clickSound = pf::audio::loadSound("Sound/Stage6/btt.mp3"); });
}

}  // namespace game::Stage6::sfx
