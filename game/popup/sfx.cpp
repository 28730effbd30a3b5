/*
 * Loads the result sounds once, on table's first call, and plays them through either of two
 * routes.
 */
#include "game/popup/sfx.hpp"

#include "game/sfx.hpp"

namespace game::popup::sfx {

const Table& table() {
  // The order must follow Table's fields, since the values are matched by position alone.
  static const Table t{
      pf::audio::loadSound("Sound/global/star.mp3"),   pf::audio::loadSound("Sound/global/pass.mp3"),
      pf::audio::loadSound("Sound/global/fail.mp3"),   pf::audio::loadSound("Sound/global/newRank.mp3"),
      pf::audio::loadSound("Sound/global/cut.mp3"),
  };
  return t;
}

void play(const pf::audio::Sound& s) { game::sfx::playEffect(s); }

void playAlways(const pf::audio::Sound& s) { pf::audio::play(s); }

}  // namespace game::popup::sfx
