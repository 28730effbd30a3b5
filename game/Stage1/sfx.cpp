#include "Stage1/sfx.hpp"

namespace game::Stage1::sfx {

const Table& table() {
  static const Table t{"Sound/Stage1/click.mp3",     "Sound/global/themeMusic.mp3", "Sound/global/action.mp3",
                       "Sound/global/timerout.mp3", "Sound/global/timer-stop.mp3", "Sound/global/cut.mp3"};
  return t;
}

}  // namespace game::Stage1::sfx
