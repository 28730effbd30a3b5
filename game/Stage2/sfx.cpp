/*
 * Fills in the stage's own sounds; the shared ones, such as the theme, are not set by this loader.
 */
#include "game/Stage2/sfx.hpp"

namespace game::Stage2::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.clickSound = pf::audio::loadSound("Sound/Stage2/Swoosh.mp3");
    t.gameOverSound = pf::audio::loadSound("Sound/Stage2/toilet2.mp3");
    t.collisionSound = pf::audio::loadSound("Sound/Stage2/collision.mp3");
  });
}

}  // namespace game::Stage2::sfx
