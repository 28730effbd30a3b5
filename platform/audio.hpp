#pragma once
// Sound: sounds cached by file name, played on numbered channels (1-based).
//
// Two backends. The recording backend (the default, used by headless runs) plays nothing: it keeps
// every channel's state, ends a finite play after the sound's real length in frame time, and records
// every call with the frame index. The mixer backend plays through the audio device; the desktop app
// selects it with init(Backend::Mixer) before it creates its runtime. When the device cannot be
// opened, init logs one line and the recording backend stays in use.
//
// For the device, a short sound is decoded whole when loaded. A long one (above 3 s) keeps only its
// file: played while the mixer's one music stream is free, it is streamed on it, else it is decoded
// whole then and plays as a short one does. Either way its channel behaves the same.
//
// A missing or unreadable file gives a silent sound (logged once per file): it still takes a channel
// for its play, of length 0, so finite plays of it end on the next frame and endless ones stay.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pf::audio {

enum class Backend { Recording, Mixer };

// Chooses the backend for runtimes created from now on. Returns the backend actually in use.
Backend init(Backend wanted);
// Opens the audio device for the mixer backend on a worker thread and returns at once. Until it is
// open, a play takes its channel as usual and starts on the device when the device is ready (noticed
// each frame and at each play), from its start, with the volume and pause it has by then; it ends
// when the device has played it. When the device cannot be opened the recording backend takes over
// and those plays are timed from that moment.
void initInBackground();
bool deviceOpening();  // the worker has not finished yet
Backend backend();
// Closes the audio device (the mixer backend), waiting for an opening under way; later runtimes record.
void shutdown();

// Opens the device for the mixer; on failure returns false with the reason. The default is SDL_mixer
// on SDL's audio subsystem; tests put a slower or failing one in its place (null: the default).
using DeviceOpener = std::function<bool(std::string& why)>;
void setDeviceOpener(DeviceOpener opener);
bool openDevice(std::string& why);

inline constexpr int kChannels = 32;

// A sound names its file; the data lives in the current runtime's cache, loaded on first use, so a
// handle kept in a table stays good for later runtimes too.
struct Sound {
  std::string file;
  explicit operator bool() const { return !file.empty(); }
};

struct CompleteEvent {
  int channel = 0;
  Sound sound;
  bool completed = false;  // true: it played to its end; false: stopped or replaced
};

struct PlayOptions {
  int channel = 0;  // 0: the lowest free channel
  int loops = 0;    // 0: once; -1: endless; n: n further repeats
  std::function<void(const CompleteEvent&)> onComplete = nullptr;
};

// Loads the file (relative to the resource folder) once per runtime. A loaded sound that stays unused
// over two scene purges is let go while no channel holds it, and loaded again when next played.
Sound loadSound(const std::string& file);
// Sounds held decoded whole for the device (the mixer backend): the short ones loaded, and the long
// ones that have had to play while the music stream was taken. A streamed sound is not one.
size_t decodedSounds();
// Length of one pass in ms (0 for a silent sound).
double duration(const Sound& sound);

// Plays on opts.channel (stopping what plays there) or on a free channel. Returns the channel, or 0
// when no channel is free or the channel is out of range. The volume of the channel is 1 for the play.
int play(const Sound& sound, PlayOptions opts = {});
// Channel 0: every channel. Stop returns the number of plays stopped; onComplete runs with completed
// false for each.
int stop(int channel = 0);
void pause(int channel = 0);
void resume(int channel = 0);
// Volume 0 to 1 of the play on the channel (0: of every channel's play); the next play starts at 1.
void setVolume(float volume, int channel);
float getVolume(int channel);

int findFreeChannel();  // the lowest free channel, 0 when none
bool isChannelActive(int channel);  // playing or paused
bool isChannelPaused(int channel);

enum class ChannelMode { Free, Playing, Paused };
struct ChannelInfo {
  ChannelMode mode = ChannelMode::Free;
  std::string file;
  int loops = 0;
  float volume = 1;
};
ChannelInfo channelInfo(int channel);

// The recording backend's log: one entry per call, kept only while the runtime keeps its test logs.
struct Call {
  int64_t frame = 0;
  std::string op;  // "load", "play", "stop", "pause", "resume", "setVolume"
  std::string file;
  int channel = 0;  // the channel asked for (play: the one it got)
  int loops = 0;
  float volume = 0;
};
const std::vector<Call>& recorded();
void clearRecorded();

// Length in ms of an MP3 or WAV file's decoded sound (an MP3 without its encoder delay and padding),
// as the mixer plays it; nothing when it is neither.
std::optional<double> decodeDuration(const std::string& bytes);

}  // namespace pf::audio
