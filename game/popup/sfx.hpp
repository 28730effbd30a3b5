#pragma once
// Sounds of the result popups, loaded the first time a result popup needs them.
#include "platform/audio.hpp"

namespace game::popup::sfx {

struct Table {
  pf::audio::Sound star;      // "Sound/global/star.mp3": with every star sprite
  pf::audio::Sound pass;      // "Sound/global/pass.mp3": 200 ms after the unlock, with stars
  pf::audio::Sound fail;      // "Sound/global/fail.mp3": at opening, without a star
  pf::audio::Sound newRank;   // "Sound/global/newRank.mp3": at opening, for a better result with stars
  pf::audio::Sound cutSound;  // "Sound/global/cut.mp3": the fail popup's scissors
};

const Table& table();

// An effect on a free channel, only while the sound setting is true.
void play(const pf::audio::Sound& s);
// An effect on a free channel whatever the setting now (the caller tested it earlier).
void playAlways(const pf::audio::Sound& s);

}  // namespace game::popup::sfx
