/*
 * Loads the theme music on the first call of table() and returns the same stored table on later
 * calls.
 */
#include "game/Home/sfx.hpp"

#include "platform/runtime.hpp"

namespace game::Home::sfx {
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
    st.done = true;
  }
  return st.table;
}

}  // namespace game::Home::sfx
