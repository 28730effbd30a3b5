#include "game/Stage14/sfx.hpp"

#include "platform/runtime.hpp"

namespace game::Stage14::sfx {
namespace {
struct Loaded {
  bool done = false;
  Table table;
};
}  // namespace

const Table& table() {
  auto& st = pf::Runtime::current().service<Loaded>();
  if (!st.done) {
    st.table.clickSound = pf::audio::loadSound("Sound/Stage1/click.mp3");
    st.table.themeMusic = pf::audio::loadSound("Sound/global/themeMusic.mp3");
    st.table.actionSound = pf::audio::loadSound("Sound/global/action.mp3");
    st.done = true;
  }
  return st.table;
}

}  // namespace game::Stage14::sfx
