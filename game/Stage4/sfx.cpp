/*
 * Fills stage 4's sound table by handing the frame's soundTable a loader for the three sounds
 * Table adds.
 */
#include "game/Stage4/sfx.hpp"

namespace game::Stage4::sfx {

const Table& table() {
  return playScene::soundTable<Table>([](Table& t) {
    t.click = pf::audio::loadSound("Sound/Stage4/click.mp3");
    t.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    t.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
  });
}

}  // namespace game::Stage4::sfx
