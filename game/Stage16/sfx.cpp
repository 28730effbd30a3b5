#include "game/Stage16/sfx.hpp"

#include "platform/runtime.hpp"

namespace game::Stage16::sfx {
namespace {
struct Loaded {
  bool done = false;
  Table table;
};
}  // namespace

const Table& table() {
  auto& st = pf::Runtime::current().service<Loaded>();
  if (!st.done) {
    st.table.themeMusic = pf::audio::loadSound("Sound/global/themeMusic.mp3");
    st.table.actionSound = pf::audio::loadSound("Sound/global/action.mp3");
    st.table.doorOpenSound = pf::audio::loadSound("Sound/Stage16/doorOpen.mp3");
    st.table.timeStop = pf::audio::loadSound("Sound/global/timer-stop.mp3");
    st.table.timeOut = pf::audio::loadSound("Sound/global/timerout.mp3");
    st.table.click = pf::audio::loadSound("Sound/Stage16/button-16.mp3");
    st.table.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    st.table.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
    st.done = true;
  }
  return st.table;
}

}  // namespace game::Stage16::sfx
