#include "platform/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace pf::audio {
namespace {

// An AudioState copies this when it is constructed, so a change made by init reaches later states
// and not a live one.
Backend g_backend = Backend::Recording;
bool g_mixerOpen = false;

// The device being opened on a worker: done is set by the worker once ok and why are final.
struct Opening {
  std::thread worker;
  std::atomic<bool> done{false};
  bool ok = false;
  std::string why;
};
Opening g_opening;
DeviceOpener g_opener;

// A sound longer than this is not decoded whole for the device: it keeps its file and plays streamed.
constexpr double kStreamAboveMs = 3000;

struct Loaded {
  double durationMs = 0;
  Mix_Chunk* chunk = nullptr;  // mixer backend; null for a silent sound or a long one not decoded
  std::string bytes;           // mixer backend, a long sound: its file, streamed from when played
  bool forDevice = false;      // decoding for the open device was tried
  uint64_t usedIn = 0;         // the scene purges counted when it was last loaded or played
};

struct Channel {
  ChannelMode mode = ChannelMode::Free;
  Sound sound;
  int loops = 0;
  float volume = 1;
  bool onDevice = false;  // the mixer plays it; else it is timed in frame time
  bool onStream = false;  // on the device: on the mixer's music stream rather than its channel
  bool waiting = false;   // asked for while the device opens: starts when it is ready
  Thirds end = -1;        // timed: when a finite play ends; -1 for endless
  Thirds remaining = 0;   // timed and paused: what was left of a finite play
  std::function<void(const CompleteEvent&)> onComplete;
};

using Completion = std::pair<std::function<void(const CompleteEvent&)>, CompleteEvent>;

void tick();

struct AudioState {
  Backend backend = g_backend;
  std::unordered_map<std::string, Loaded> cache;
  std::unordered_set<std::string> logged;
  std::array<Channel, kChannels> channels;
  std::vector<Call> calls;
  uint64_t purges = 0;  // scene purges seen
  Mix_Music* music = nullptr;  // the music stream of the channel that plays on it

  AudioState() {
    // Natural ends are noticed in the completions phase of each frame.
    Runtime::current().addHook(Hook::Network, [] { tick(); });
  }
  ~AudioState() {
    if (backend != Backend::Mixer || !g_mixerOpen) return;
    for (int i = 0; i < kChannels; ++i)
      if (channels[static_cast<size_t>(i)].onDevice) Mix_HaltChannel(i);
    closeStream();
    for (auto& [name, l] : cache)
      if (l.chunk) Mix_FreeChunk(l.chunk);
  }
  AudioState(const AudioState&) = delete;
  AudioState& operator=(const AudioState&) = delete;

  void closeStream() {
    if (music) Mix_FreeMusic(music);  // halts it first when it still plays
    music = nullptr;
  }
};

AudioState& st() { return Runtime::current().service<AudioState>(); }
Thirds now() { return Runtime::current().now(); }

bool recording(const AudioState& s) { return s.backend == Backend::Recording; }

void record(AudioState& s, std::string op, std::string file, int channel, int loops = 0, float volume = 0) {
  if (!recording(s) || !Runtime::current().options().keepTestLogs) return;
  s.calls.push_back({Runtime::current().frameIndex(), std::move(op), std::move(file), channel, loops, volume});
}

bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
// Channel numbers are 1-based outside and 0-based in the array. The range is not checked here, so
// callers must have a number from 1 to kChannels.
Channel& chan(AudioState& s, int channel) { return s.channels[static_cast<size_t>(channel - 1)]; }

void logOnce(AudioState& s, const std::string& file, const std::string& why) {
  if (s.logged.insert(file).second) log("audio: " + file + ": " + why + "; it plays silent");
}

int level(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

bool decodeWhole(AudioState& s, const std::string& file, Loaded& l, const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  l.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!l.chunk) logOnce(s, file, std::string("cannot decode (") + Mix_GetError() + ")");
  return l.chunk != nullptr;
}

// A sound read before the device was open is decoded again for it on its first use after. For the
// device, a long sound's length is found by a decode that keeps no samples, and only its file is kept.
Loaded& loaded(AudioState& s, const std::string& file) {
  auto [it, fresh] = s.cache.try_emplace(file);
  Loaded& l = it->second;
  l.usedIn = s.purges;
  const bool device = s.backend == Backend::Mixer && g_mixerOpen;
  if (!fresh && (l.forDevice || !device)) return l;
  l.forDevice = device;
  auto path = files::pathFor(files::Base::Resource, file);
  std::optional<std::string> bytes = path ? files::readFile(*path) : std::nullopt;
  if (!bytes) {
    logOnce(s, file, "no such file");
    return l;
  }
  if (s.backend == Backend::Mixer && g_mixerOpen) {
    if (auto d = decodeDuration(*bytes); d && *d > kStreamAboveMs) {
      l.durationMs = *d;
      l.bytes = std::move(*bytes);
      return l;
    }
    if (!decodeWhole(s, file, l, *bytes)) return l;
    int freq = 0, chans = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &chans);
    double frameBytes = (SDL_AUDIO_BITSIZE(format) / 8.0) * chans;
    if (freq > 0 && frameBytes > 0) l.durationMs = l.chunk->alen / frameBytes / freq * 1000.0;
    return l;
  }
  if (auto d = decodeDuration(*bytes)) l.durationMs = *d;
  else logOnce(s, file, "not an MP3 or WAV file");
  return l;
}

// Frees the channel; returns its completion for the caller to run once the state is settled.
std::optional<Completion> release(AudioState& s, int channel, bool completed) {
  Channel& c = chan(s, channel);
  if (c.mode == ChannelMode::Free) return std::nullopt;
  if (c.onStream) s.closeStream();
  else if (c.onDevice && g_mixerOpen) Mix_HaltChannel(channel - 1);
  std::optional<Completion> done;
  if (c.onComplete) done = Completion{std::move(c.onComplete), CompleteEvent{channel, c.sound, completed}};
  c = Channel{};
  return done;
}

void runAll(std::vector<Completion>& list) {
  for (auto& [fn, ev] : list) fn(ev);
}

// Timing in frame time for a play that the device does not take, from now.
void timeFromNow(Channel& c, const Loaded& l) {
  c.end = c.loops < 0 ? -1 : now() + msToThirds(l.durationMs * (c.loops + 1));
  if (c.mode == ChannelMode::Paused && c.end >= 0) c.remaining = c.end - now();
}

// A long sound on the music stream, when no play holds it: streamed from its kept file. The stream
// counts passes where a channel counts repeats.
bool startStream(AudioState& s, Channel& c, const Loaded& l) {
  if (l.bytes.empty() || s.music || Mix_PlayingMusic()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(l.bytes.data(), static_cast<int>(l.bytes.size()));
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) return false;
  Mix_VolumeMusic(level(c.volume));
  if (Mix_PlayMusic(music, c.loops < 0 ? -1 : std::min(c.loops, INT_MAX - 1) + 1) != 0) {
    Mix_FreeMusic(music);
    return false;
  }
  if (c.mode == ChannelMode::Paused) Mix_PauseMusic();
  s.music = music;
  return c.onDevice = c.onStream = true;
}

void startOnDevice(AudioState& s, int ch) {
  Channel& c = chan(s, ch);
  Loaded& l = loaded(s, c.sound.file);
  if (g_mixerOpen && !startStream(s, c, l)) {
    // A long sound while the stream is taken: decoded whole now, as a short one is at load.
    if (!l.chunk && !l.bytes.empty()) decodeWhole(s, c.sound.file, l, l.bytes);
    if (l.chunk) {
      Mix_Volume(ch - 1, level(c.volume));
      c.onDevice = Mix_PlayChannel(ch - 1, l.chunk, c.loops) == ch - 1;
      if (c.onDevice && c.mode == ChannelMode::Paused) Mix_Pause(ch - 1);
    }
  }
  if (!c.onDevice) timeFromNow(c, l);
}

// Takes the worker's result once it is done (or waits for it): the plays of the current runtime that
// waited for the device start on it, or without a device are timed.
void settle(bool wait = false) {
  if (!g_opening.worker.joinable() || (!wait && !g_opening.done)) return;
  g_opening.worker.join();
  g_opening.done = false;
  g_mixerOpen = g_opening.ok;
  g_backend = g_mixerOpen ? Backend::Mixer : Backend::Recording;
  if (!g_mixerOpen) log("audio: no audio device (" + g_opening.why + "); sounds are recorded, not played");
  if (!Runtime::exists()) return;
  auto& s = st();
  if (s.backend != Backend::Mixer) return;
  s.backend = g_backend;
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = chan(s, ch);
    if (!c.waiting) continue;
    c.waiting = false;
    startOnDevice(s, ch);
  }
}

// Decoded sounds and long sounds' files that no channel holds and nothing has loaded or played since
// the scene purge before the last one are let go; a later play reads them again.
void releaseUnused(AudioState& s) {
  std::unordered_set<std::string> held;
  for (const Channel& c : s.channels)
    if (c.mode != ChannelMode::Free) held.insert(c.sound.file);
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    Loaded& l = it->second;
    if ((l.chunk || !l.bytes.empty()) && l.usedIn + 1 < s.purges && !held.count(it->first)) {
      if (l.chunk) Mix_FreeChunk(l.chunk);
      it = s.cache.erase(it);
    } else {
      ++it;
    }
  }
}

void tick() {
  settle();
  auto& s = st();
  if (scene::purgeCount() != s.purges) {
    s.purges = scene::purgeCount();
    releaseUnused(s);
  }
  std::vector<Completion> done;
  Thirds t = now();
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = chan(s, ch);
    if (c.mode != ChannelMode::Playing || c.waiting) continue;
    bool over = !c.onDevice ? c.end >= 0 && t >= c.end
                : !g_mixerOpen  ? true
                : c.onStream    ? Mix_PlayingMusic() == 0
                                : Mix_Playing(ch - 1) == 0;
    if (!over) continue;
    c.onDevice = false;  // already silent; nothing to halt (a stream is still freed)
    if (auto d = release(s, ch, true)) done.push_back(std::move(*d));
  }
  runAll(done);
}

template <class F>
void forChannels(int channel, F f) {
  if (channel == 0) {
    for (int ch = 1; ch <= kChannels; ++ch) f(ch);
  } else if (valid(channel)) {
    f(channel);
  }
}

// Whole decode through libmpg123, with the encoder's delay and padding taken off (gapless), so the
// length is the one the mixer plays.
std::optional<double> mp3Duration(const std::string& bytes) {
  int err = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return std::nullopt;
  mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  long rate = 0;
  int channels = 0, encoding = 0;
  size_t total = 0;
  if (mpg123_open_feed(mh) == MPG123_OK &&
      mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK) {
    std::vector<unsigned char> buf(1 << 16);
    // The whole file was fed at once, so the loop normally ends when the decoder asks for more
    // data. A new-format result is not an end: it is where rate, channel count and encoding become
    // known.
    for (;;) {
      size_t done = 0;
      int r = mpg123_read(mh, buf.data(), buf.size(), &done);
      if (r == MPG123_NEW_FORMAT) mpg123_getformat(mh, &rate, &channels, &encoding);
      total += done;
      if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;  // the end of what was fed, or an error
    }
  }
  const int sampleBytes = encoding ? mpg123_encsize(encoding) : 0;
  mpg123_delete(mh);
  if (rate <= 0 || channels <= 0 || sampleBytes <= 0 || total == 0) return std::nullopt;
  return static_cast<double>(total) / (channels * sampleBytes) / static_cast<double>(rate) * 1000.0;
}

std::optional<double> wavDuration(const std::string& bytes) {
  // The header check turns other formats away before SDL is asked, and the size test keeps both
  // compares in range.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &len)) return std::nullopt;
  SDL_FreeWAV(data);
  const double frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) return std::nullopt;
  return len / frameBytes / spec.freq * 1000.0;
}

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::optional<double> decodeDuration(const std::string& bytes) {
  // WAV goes first because its header test is cheap, while the MP3 attempt has to decode the data
  // to learn the length.
  if (auto w = wavDuration(bytes)) return w;
  return mp3Duration(bytes);
}

bool openDevice(std::string& why) {
  // The sound library's own complaints (no card, no default device) would come before the one line
  // that says what it means for the game; they are not printed.
  snd_lib_error_set_handler(quietAlsa);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  // The mixer marks a paused channel with SDL's clock, where 0 means "not paused": a pause asked for in
  // the clock's first millisecond would not hold, so the device is ready only once the clock has moved.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  return true;
}

void setDeviceOpener(DeviceOpener opener) { g_opener = std::move(opener); }

Backend init(Backend wanted) {
  settle(true);
  if (wanted == Backend::Recording) {
    shutdown();
    return g_backend;
  }
  if (g_mixerOpen) return g_backend = Backend::Mixer;
  std::string why;
  g_mixerOpen = g_opener ? g_opener(why) : openDevice(why);
  if (!g_mixerOpen) log("audio: no audio device (" + why + "); sounds are recorded, not played");
  return g_backend = g_mixerOpen ? Backend::Mixer : Backend::Recording;
}

void initInBackground() {
  settle(true);
  if (g_mixerOpen) {
    g_backend = Backend::Mixer;
    return;
  }
  // Runtimes made meanwhile take the mixer backend; their plays wait for the device.
  g_backend = Backend::Mixer;
  g_opening.ok = false;
  g_opening.why.clear();
  g_opening.worker = std::thread([opener = g_opener] {
    g_opening.ok = opener ? opener(g_opening.why) : openDevice(g_opening.why);
    SDL_TLSCleanup();  // SDL's per-thread data (its error text) for a thread SDL did not start
    g_opening.done = true;
  });
}

bool deviceOpening() { return g_opening.worker.joinable() && !g_opening.done; }

Backend backend() { return Runtime::exists() ? st().backend : g_backend; }

void shutdown() {
  settle(true);
  g_backend = Backend::Recording;
  if (!g_mixerOpen) return;
  if (Runtime::exists()) {
    auto& s = st();
    if (s.backend == Backend::Mixer) {
      Mix_HaltChannel(-1);
      s.closeStream();
      for (int ch = 1; ch <= kChannels; ++ch) chan(s, ch) = Channel{};
      for (auto& [name, l] : s.cache)
        if (l.chunk) {
          Mix_FreeChunk(l.chunk);
          l.chunk = nullptr;
        }
      s.backend = Backend::Recording;
    }
  }
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_mixerOpen = false;
}

Sound loadSound(const std::string& file) {
  auto& s = st();
  loaded(s, file);
  record(s, "load", file, 0);
  return Sound{file};
}

size_t decodedSounds() {
  size_t n = 0;
  for (const auto& [file, l] : st().cache) n += l.chunk ? 1 : 0;
  return n;
}

double duration(const Sound& sound) {
  if (!sound) return 0;
  return loaded(st(), sound.file).durationMs;
}

int play(const Sound& sound, PlayOptions opts) {
  settle();
  auto& s = st();
  int ch = opts.channel;
  if (ch == 0) ch = findFreeChannel();
  if (!valid(ch)) {
    record(s, "play", sound.file, 0, opts.loops);
    return 0;
  }
  std::optional<Completion> replaced = release(s, ch, false);
  loaded(s, sound.file);
  Channel& c = chan(s, ch);
  c.mode = ChannelMode::Playing;
  c.sound = sound;
  c.loops = opts.loops < 0 ? -1 : opts.loops;
  c.volume = 1;
  c.onComplete = std::move(opts.onComplete);
  c.waiting = s.backend == Backend::Mixer && deviceOpening();
  if (!c.waiting) startOnDevice(s, ch);
  record(s, "play", sound.file, ch, c.loops);
  if (replaced) replaced->first(replaced->second);
  return ch;
}

int stop(int channel) {
  auto& s = st();
  record(s, "stop", "", channel);
  std::vector<Completion> done;
  int count = 0;
  forChannels(channel, [&](int ch) {
    if (chan(s, ch).mode == ChannelMode::Free) return;
    ++count;
    if (auto d = release(s, ch, false)) done.push_back(std::move(*d));
  });
  runAll(done);
  return count;
}

void pause(int channel) {
  auto& s = st();
  record(s, "pause", "", channel);
  forChannels(channel, [&](int ch) {
    Channel& c = chan(s, ch);
    if (c.mode != ChannelMode::Playing) return;
    c.mode = ChannelMode::Paused;
    if (c.onStream) Mix_PauseMusic();
    else if (c.onDevice) Mix_Pause(ch - 1);
    else if (c.end >= 0) c.remaining = std::max<Thirds>(0, c.end - now());
  });
}

void resume(int channel) {
  auto& s = st();
  record(s, "resume", "", channel);
  forChannels(channel, [&](int ch) {
    Channel& c = chan(s, ch);
    if (c.mode != ChannelMode::Paused) return;
    c.mode = ChannelMode::Playing;
    if (c.onStream) Mix_ResumeMusic();
    else if (c.onDevice) Mix_Resume(ch - 1);
    else if (c.end >= 0) c.end = now() + c.remaining;
  });
}

void setVolume(float volume, int channel) {
  auto& s = st();
  float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  record(s, "setVolume", "", channel, 0, v);
  forChannels(channel, [&](int ch) {
    Channel& c = chan(s, ch);
    if (c.mode == ChannelMode::Free) return;  // the next play starts at full volume anyway
    c.volume = v;
    if (c.onStream) Mix_VolumeMusic(level(v));
    else if (c.onDevice) Mix_Volume(ch - 1, level(v));
  });
}

float getVolume(int channel) {
  if (!valid(channel)) return 1;
  return chan(st(), channel).volume;
}

int findFreeChannel() {
  auto& s = st();
  for (int ch = 1; ch <= kChannels; ++ch)
    if (chan(s, ch).mode == ChannelMode::Free) return ch;
  return 0;
}

bool isChannelActive(int channel) {
  return valid(channel) && chan(st(), channel).mode != ChannelMode::Free;
}

bool isChannelPaused(int channel) {
  return valid(channel) && chan(st(), channel).mode == ChannelMode::Paused;
}

ChannelInfo channelInfo(int channel) {
  if (!valid(channel)) return {};
  const Channel& c = chan(st(), channel);
  return {c.mode, c.sound.file, c.loops, c.volume};
}

const std::vector<Call>& recorded() { return st().calls; }
void clearRecorded() { st().calls.clear(); }

}  // namespace pf::audio
