/*
 * Loads the shared sounds once in a run and starts effects and music through one helper that first
 * looks for a free channel. The setting is tested before the search, so a muted sound takes no
 * channel.
 */
#include "game/sfx.hpp"

#include "platform/runtime.hpp"

namespace game::sfx {
namespace {
struct Loaded {
  bool done = false;
  Table table;
};

// A search result of 0 means that no channel is free: the sound is dropped and 0 comes back, just
// as for a sound the settings mute.
int playOnFreeChannel(const pf::audio::Sound& s, int loops) {
  int channel = pf::audio::findFreeChannel();
  if (channel == 0) return 0;
  return pf::audio::play(s, {.channel = channel, .loops = loops});
}
}  // namespace

const Table& table() {
  auto& st = pf::Runtime::current().service<Loaded>();
  if (!st.done) {
    st.table.themeMusic = pf::audio::loadSound("Sound/global/themeMusic.mp3");
    st.table.click = pf::audio::loadSound("Sound/global/blop.mp3");
    st.table.popBanner = pf::audio::loadSound("Sound/global/Pop Banner.mp3");
    st.table.pause = pf::audio::loadSound("Sound/global/pause.mp3");
    st.done = true;
  }
  return st.table;
}

int playEffect(const pf::audio::Sound& s, const SettingsRecord& settings) {
  return settings.sound ? playOnFreeChannel(s, 0) : 0;
}
int playEffect(const pf::audio::Sound& s) { return playEffect(s, G.configs); }

int playMusic(const pf::audio::Sound& s, const SettingsRecord& settings) {
  return settings.music ? playOnFreeChannel(s, -1) : 0;
}
int playMusic(const pf::audio::Sound& s) { return playMusic(s, G.configs); }

int playHubMusic(const pf::audio::Sound& s, const std::optional<SettingsRecord>& read) {
  return !read || read->music ? playOnFreeChannel(s, -1) : 0;
}

}  // namespace game::sfx
