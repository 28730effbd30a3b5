#include "game/Stage5/sfx.hpp"

#include "platform/runtime.hpp"

namespace game::Stage5::sfx {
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
    st.table.okSound = pf::audio::loadSound("Sound/Stage5/Stagte5__wo.mp3");
    st.table.wrong = pf::audio::loadSound("Sound/global/wrong.mp3");
    st.table.cutSound = pf::audio::loadSound("Sound/global/cut.mp3");
    st.done = true;
  }
  return st.table;
}

}  // namespace game::Stage5::sfx
