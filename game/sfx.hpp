#pragma once
// The shared sounds, and the rule every sound table of the game plays by: an effect only when the
// settings' `sound` is on, music only when `music` is on, each on a free channel, music looped
// endlessly.
#include <optional>

#include "game/global1.hpp"
#include "platform/audio.hpp"

namespace game::sfx {

struct Table {
  pf::audio::Sound themeMusic;  // the home hub's background music
  pf::audio::Sound click;       // buttons of menus, popups, stage cards, pause and replay
  pf::audio::Sound popBanner;   // the hub's settings, leaderboard and Facebook buttons
  pf::audio::Sound pause;
};

// The one table; its sounds are all loaded the first time it is asked for in a run.
const Table& table();

// Plays an effect once on a free channel when `sound` of the settings is on; returns the channel
// or 0 when nothing plays.
int playEffect(const pf::audio::Sound& s, const SettingsRecord& settings);
int playEffect(const pf::audio::Sound& s);  // by G's settings

// Plays music looped endlessly on a free channel when `music` of the settings is on.
int playMusic(const pf::audio::Sound& s, const SettingsRecord& settings);
int playMusic(const pf::audio::Sound& s);  // by G's settings

// The home hub's music: by the settings read back from their file, and also when none could be read.
int playHubMusic(const pf::audio::Sound& s, const std::optional<SettingsRecord>& read);

}  // namespace game::sfx
