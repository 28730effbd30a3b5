#include "platform/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace pf::audio {
namespace {

Backend g_backend = Backend::Recording;
bool g_mixerOpen = false;

struct Loaded {
  double durationMs = 0;
  Mix_Chunk* chunk = nullptr;  // mixer backend; null for a silent sound
};

struct Channel {
  ChannelMode mode = ChannelMode::Free;
  Sound sound;
  int loops = 0;
  float volume = 1;
  bool onDevice = false;  // the mixer plays it; else it is timed in frame time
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

  AudioState() {
    // Natural ends are noticed in the completions phase of each frame.
    Runtime::current().addHook(Hook::Network, [] { tick(); });
  }
  ~AudioState() {
    if (backend != Backend::Mixer || !g_mixerOpen) return;
    for (int i = 0; i < kChannels; ++i)
      if (channels[static_cast<size_t>(i)].onDevice) Mix_HaltChannel(i);
    for (auto& [name, l] : cache)
      if (l.chunk) Mix_FreeChunk(l.chunk);
  }
  AudioState(const AudioState&) = delete;
  AudioState& operator=(const AudioState&) = delete;
};

AudioState& st() { return Runtime::current().service<AudioState>(); }
Thirds now() { return Runtime::current().now(); }

bool recording(const AudioState& s) { return s.backend == Backend::Recording; }

void record(AudioState& s, std::string op, std::string file, int channel, int loops = 0, float volume = 0) {
  if (!recording(s)) return;
  s.calls.push_back({Runtime::current().frameIndex(), std::move(op), std::move(file), channel, loops, volume});
}

bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
Channel& chan(AudioState& s, int channel) { return s.channels[static_cast<size_t>(channel - 1)]; }

void logOnce(AudioState& s, const std::string& file, const std::string& why) {
  if (s.logged.insert(file).second) log("audio: " + file + ": " + why + "; it plays silent");
}

Loaded& loaded(AudioState& s, const std::string& file) {
  auto it = s.cache.find(file);
  if (it != s.cache.end()) return it->second;
  Loaded& l = s.cache[file];
  auto path = files::pathFor(files::Base::Resource, file);
  std::optional<std::string> bytes = path ? files::readFile(*path) : std::nullopt;
  if (!bytes) {
    logOnce(s, file, "no such file");
    return l;
  }
  if (s.backend == Backend::Mixer && g_mixerOpen) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    l.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!l.chunk) {
      logOnce(s, file, std::string("cannot decode (") + Mix_GetError() + ")");
      return l;
    }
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
  if (c.onDevice && g_mixerOpen) Mix_HaltChannel(channel - 1);
  std::optional<Completion> done;
  if (c.onComplete) done = Completion{std::move(c.onComplete), CompleteEvent{channel, c.sound, completed}};
  c = Channel{};
  return done;
}

void runAll(std::vector<Completion>& list) {
  for (auto& [fn, ev] : list) fn(ev);
}

void tick() {
  auto& s = st();
  std::vector<Completion> done;
  Thirds t = now();
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = chan(s, ch);
    if (c.mode != ChannelMode::Playing) continue;
    bool over = c.onDevice ? (!g_mixerOpen || Mix_Playing(ch - 1) == 0) : (c.end >= 0 && t >= c.end);
    if (!over) continue;
    c.onDevice = false;  // already silent; nothing to halt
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

// MPEG audio frame header: bytes per frame and samples per frame, or nothing when not a header.
struct MpegFrame {
  size_t bytes = 0;
  int samples = 0;
  int rate = 0;
  size_t sideInfo = 0;
};

std::optional<MpegFrame> mpegHeader(const unsigned char* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
  int brIndex = p[2] >> 4, srIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
  if (version == 1 || layer == 0 || brIndex == 0 || brIndex == 15 || srIndex == 3) return std::nullopt;
  static const int kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static const int kRates[3] = {44100, 48000, 32000};
  bool v1 = version == 3;
  int layerIdx = 3 - layer;  // 0: I, 1: II, 2: III
  int bitrate = kBitrates[v1 ? 0 : 1][layerIdx][brIndex] * 1000;
  int rate = kRates[srIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
  MpegFrame f;
  f.rate = rate;
  if (layerIdx == 0) {
    f.samples = 384;
    f.bytes = static_cast<size_t>((12 * bitrate / rate + padding) * 4);
  } else {
    f.samples = (layerIdx == 2 && !v1) ? 576 : 1152;
    f.bytes = static_cast<size_t>(f.samples / 8 * bitrate / rate + padding);
  }
  bool mono = (p[3] >> 6) == 3;
  f.sideInfo = v1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  if (f.bytes < 4) return std::nullopt;
  return f;
}

uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::optional<double> wavDuration(const unsigned char* p, size_t n) {
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return std::nullopt;
  uint32_t byteRate = 0;
  for (size_t off = 12; off + 8 <= n;) {
    uint32_t size = le32(p + off + 4);
    if (std::memcmp(p + off, "fmt ", 4) == 0 && off + 8 + 12 <= n) byteRate = le32(p + off + 8 + 8);
    if (std::memcmp(p + off, "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      size_t avail = std::min<size_t>(size, n - off - 8);
      return avail * 1000.0 / byteRate;
    }
    off += 8 + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> decodeDuration(const std::string& bytes) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  if (auto w = wavDuration(p, n)) return w;
  size_t pos = 0;
  if (n >= 10 && std::memcmp(p, "ID3", 3) == 0) {
    size_t size = (size_t(p[6] & 0x7F) << 21) | (size_t(p[7] & 0x7F) << 14) | (size_t(p[8] & 0x7F) << 7) |
                  size_t(p[9] & 0x7F);
    pos = 10 + size + ((p[5] & 0x10) ? 10 : 0);
  }
  double samples = 0;
  int rate = 0, frames = 0;
  bool first = true;
  while (pos + 4 <= n) {
    auto f = mpegHeader(p + pos);
    // A header counts only when the next one follows it (or the data ends), so stray sync bytes
    // inside other data are skipped.
    bool ok = f && pos + f->bytes <= n &&
              (pos + f->bytes + 4 > n || mpegHeader(p + pos + f->bytes) ||
               std::memcmp(p + pos + f->bytes, "TAG", 3) == 0);
    if (!ok) {
      ++pos;
      continue;
    }
    if (first) {
      first = false;
      // A Xing or Info frame carries no sound, and may give the frame count outright.
      size_t tag = pos + 4 + f->sideInfo;
      if (tag + 12 <= n && (std::memcmp(p + tag, "Xing", 4) == 0 || std::memcmp(p + tag, "Info", 4) == 0)) {
        uint32_t flags = be32(p + tag + 4);
        if (flags & 1) return be32(p + tag + 8) * double(f->samples) / f->rate * 1000.0;
        pos += f->bytes;
        continue;
      }
    }
    samples += f->samples;
    rate = f->rate;
    ++frames;
    pos += f->bytes;
  }
  if (frames == 0 || rate == 0) return std::nullopt;
  return samples / rate * 1000.0;
}

Backend init(Backend wanted) {
  if (wanted == Backend::Recording) {
    shutdown();
    return g_backend;
  }
  if (g_mixerOpen) return g_backend = Backend::Mixer;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are recorded, not played");
    return g_backend = Backend::Recording;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log(std::string("audio: no audio device (") + Mix_GetError() + "); sounds are recorded, not played");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return g_backend = Backend::Recording;
  }
  Mix_AllocateChannels(kChannels);
  g_mixerOpen = true;
  return g_backend = Backend::Mixer;
}

Backend backend() { return Runtime::exists() ? st().backend : g_backend; }

void shutdown() {
  g_backend = Backend::Recording;
  if (!g_mixerOpen) return;
  if (Runtime::exists()) {
    auto& s = st();
    if (s.backend == Backend::Mixer) {
      Mix_HaltChannel(-1);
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

double duration(const Sound& sound) {
  if (!sound) return 0;
  return loaded(st(), sound.file).durationMs;
}

int play(const Sound& sound, PlayOptions opts) {
  auto& s = st();
  int ch = opts.channel;
  if (ch == 0) ch = findFreeChannel();
  if (!valid(ch)) {
    record(s, "play", sound.file, 0, opts.loops);
    return 0;
  }
  std::optional<Completion> replaced = release(s, ch, false);
  const Loaded& l = loaded(s, sound.file);
  Channel& c = chan(s, ch);
  c.mode = ChannelMode::Playing;
  c.sound = sound;
  c.loops = opts.loops < 0 ? -1 : opts.loops;
  c.volume = 1;
  c.onComplete = std::move(opts.onComplete);
  if (l.chunk && g_mixerOpen) {
    Mix_Volume(ch - 1, MIX_MAX_VOLUME);
    c.onDevice = Mix_PlayChannel(ch - 1, l.chunk, c.loops) == ch - 1;
  }
  if (!c.onDevice) {
    c.end = c.loops < 0 ? -1 : now() + msToThirds(l.durationMs * (c.loops + 1));
  }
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
    if (c.onDevice) Mix_Pause(ch - 1);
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
    if (c.onDevice) Mix_Resume(ch - 1);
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
    if (c.onDevice) Mix_Volume(ch - 1, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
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
