#include <cstdint>
#include <future>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/log.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

using namespace pf;

namespace {

// Wave files store numbers lowest byte first, so the bytes are written by shifting and do not
// depend on the machine's own order.
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// 16-bit mono PCM of the given length.
std::string wav(int ms, int rate = 8000) {
  // The division is whole, so the rate must be a multiple of 1000 to give the exact length. At
  // 8000, 100 ms make 8 * 100 * 2 = 1600 bytes.
  uint32_t data = static_cast<uint32_t>(rate / 1000 * ms * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: of the 44-byte header 36 remain, plus the
  // samples.
  put32(s, 36 + data);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, 1);
  put32(s, static_cast<uint32_t>(rate));
  put32(s, static_cast<uint32_t>(rate * 2));
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, data);
  s.append(data, '\0');
  return s;
}

class AudioTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    write("Sound/click.wav", wav(100));   // 3 frames
    write("Sound/theme.wav", wav(1000));  // 30 frames
    write("Sound/long.wav", wav(3500));   // long enough to stream on the device
  }
  void write(const std::string& name, const std::string& bytes) {
    std::string path = dir.path() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  testsupport::TempDir dir;
  testsupport::ScopedEnv assets{"MIRALUNE_ASSETS", dir.path()};
};

// Length in ms of the file's sound as the open mixer decodes it whole.
double mixerDecodedMs(const std::string& file) {
  int freq = 0, chans = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &chans);
  auto path = pf::files::pathFor(pf::files::Base::Resource, file);
  if (!path || !pf::files::exists(*path)) return -1;
  auto bytes = *pf::files::readFile(*path);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return -1;
  const double ms = chunk->alen / (SDL_AUDIO_BITSIZE(format) / 8.0 * chans) / freq * 1000.0;
  Mix_FreeChunk(chunk);
  return ms;
}

}  // namespace

TEST(AudioDecode, DurationsOfWavAndNothingElse) {
  EXPECT_NEAR(*audio::decodeDuration(wav(250)), 250, 0.01);
  EXPECT_NEAR(*audio::decodeDuration(wav(1000, 16000)), 1000, 0.01);
  EXPECT_FALSE(audio::decodeDuration("not a sound at all"));
  EXPECT_FALSE(audio::decodeDuration(""));
  // The explicit length keeps the zero bytes, at which a plain literal would end. What remains is
  // a RIFF header with no format or samples, so there is no duration to give.
  EXPECT_FALSE(audio::decodeDuration(std::string("RIFF\x04\0\0\0WAVE", 12)));
}

// The game's own sounds: a headless play ends on the first frame at or past the length the mixer
// decodes (its encoder delay and padding left out), never a frame later.
TEST(AudioDecode, RecordedEndsMatchTheMixersDecodedLength) {
  testsupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  for (const char* file : {"Sound/global/blop.mp3", "Sound/global/fail.mp3", "Sound/global/pass.mp3"}) {
    const double mixerMs = mixerDecodedMs(file);
    ASSERT_GT(mixerMs, 0) << file;

    auto rt = pf::Runtime::create({});
    auto sound = audio::loadSound(file);
    EXPECT_NEAR(audio::duration(sound), mixerMs, 0.5) << file;
    const int ch = audio::play(sound);
    int64_t ended = -1;
    for (int i = 0; i < 200 && ended < 0; ++i) {
      rt->runFrame();
      if (!audio::isChannelActive(ch)) ended = rt->frameIndex();
    }
    const double endMs = static_cast<double>(ended) * 1000.0 / 30;
    EXPECT_GE(endMs + 1e-6, mixerMs) << file;
    EXPECT_LT(endMs, mixerMs + 1000.0 / 30) << file;
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The game's theme, with the device: only its file is kept, it plays streamed, and its length is the
// one the mixer decodes whole.
TEST(AudioStream, TheThemeStreamsWithTheLengthTheMixerDecodes) {
  testsupport::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  ASSERT_EQ(audio::init(audio::Backend::Mixer), audio::Backend::Mixer);
  const char* file = "Sound/global/themeMusic.mp3";
  const double mixerMs = mixerDecodedMs(file);
  ASSERT_GT(mixerMs, 7000);
  {
    auto rt = pf::Runtime::create({});
    auto theme = audio::loadSound(file);
    EXPECT_NEAR(audio::duration(theme), mixerMs, 1);
    EXPECT_EQ(audio::decodedSounds(), 0u);
    const int ch = audio::play(theme, {.loops = -1});
    rt->runFrame();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(ch - 1), 0);
    EXPECT_EQ(audio::decodedSounds(), 0u);
    EXPECT_EQ(audio::channelInfo(ch).mode, audio::ChannelMode::Playing);
  }
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "the runtime's end halts its stream";
  audio::shutdown();
}

TEST_F(AudioTest, PlayPauseResumeAndStopKeepChannelStates) {
  auto click = audio::loadSound("Sound/click.wav");
  auto theme = audio::loadSound("Sound/theme.wav");
  EXPECT_NEAR(audio::duration(theme), 1000, 0.01);

  int music = audio::play(theme, {.loops = -1});
  int fx = audio::play(click);
  // Channels are numbered from 1 and the lowest free one is taken, since 0 means no channel.
  EXPECT_EQ(music, 1);
  EXPECT_EQ(fx, 2);
  EXPECT_EQ(audio::findFreeChannel(), 3);
  EXPECT_EQ(audio::channelInfo(music).file, "Sound/theme.wav");
  EXPECT_EQ(audio::channelInfo(music).loops, -1);

  audio::pause(music);
  // A paused channel still counts as active, so it is not given to another play.
  EXPECT_TRUE(audio::isChannelActive(music));
  EXPECT_TRUE(audio::isChannelPaused(music));
  EXPECT_FALSE(audio::isChannelPaused(fx));

  // The 100 ms click ends on the third frame and frees its channel; the music stays.
  headless::step(2);
  EXPECT_TRUE(audio::isChannelActive(fx));
  headless::step(1);
  EXPECT_FALSE(audio::isChannelActive(fx));
  EXPECT_EQ(audio::findFreeChannel(), 2);

  audio::resume(music);
  EXPECT_FALSE(audio::isChannelPaused(music));
  headless::step(300);  // endless: ten passes later it still plays
  EXPECT_EQ(audio::channelInfo(music).mode, audio::ChannelMode::Playing);

  // A paused finite play keeps its remaining time.
  int once = audio::play(theme, {.channel = 5});
  EXPECT_EQ(once, 5);
  // Ten of the 30 frames are used up before the pause, and the 100 paused frames do not count.
  // After the resume 20 are left: 19 pass with the sound still active and the next one ends it.
  headless::step(10);
  audio::pause(once);
  headless::step(100);
  EXPECT_TRUE(audio::isChannelPaused(once));
  audio::resume(once);
  headless::step(19);
  EXPECT_TRUE(audio::isChannelActive(once));
  headless::step(1);
  EXPECT_FALSE(audio::isChannelActive(once));

  // Stop of one channel, then of all.
  audio::play(click, {.loops = -1});
  // stop() returns how many channels it stopped. After the music only the looping click is left,
  // so the next call gives 1 and the last gives 0.
  EXPECT_EQ(audio::stop(music), 1);
  EXPECT_FALSE(audio::isChannelActive(music));
  EXPECT_EQ(audio::stop(), 1);
  EXPECT_EQ(audio::findFreeChannel(), 1);
  EXPECT_EQ(audio::stop(), 0);
}

// loops counts the repeats after the first pass, so 2 means three passes of 100 ms, which is 300
// ms or 9 frames.
TEST_F(AudioTest, RepeatsLastTheirCountAndCompletionsTellHowAPlayEnded) {
  auto click = audio::loadSound("Sound/click.wav");
  std::vector<std::pair<int, bool>> ends;
  auto note = [&](const audio::CompleteEvent& e) { ends.push_back({e.channel, e.completed}); };
  int ch = audio::play(click, {.loops = 2, .onComplete = note});  // three passes: 9 frames
  headless::step(8);
  EXPECT_TRUE(audio::isChannelActive(ch));
  EXPECT_TRUE(ends.empty());
  headless::step(1);
  EXPECT_FALSE(audio::isChannelActive(ch));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(ch, true));

  // Stopped, and replaced by a play on the same channel: completed false. A completion may play again.
  ends.clear();
  int a = audio::play(click, {.loops = -1, .onComplete = note});
  audio::stop(a);
  // This completion starts another play while the channel change is still under way. It reads note
  // and click by reference, so both must outlive the play.
  int b = audio::play(click, {.loops = -1, .onComplete = [&](const audio::CompleteEvent& e) {
                                note(e);
                                audio::play(click, {.channel = 7});
                              }});
  // Naming a busy channel replaces what it plays. The new click and the one on channel 7 have no
  // callback, so ends holds just two entries.
  audio::play(click, {.channel = b});
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{a, false}, {b, false}}));
  EXPECT_TRUE(audio::isChannelActive(7));
}

TEST_F(AudioTest, VolumeLastsForThatPlayOnly) {
  auto theme = audio::loadSound("Sound/theme.wav");
  int ch = audio::play(theme, {.loops = -1});
  audio::setVolume(0.25f, ch);
  EXPECT_FLOAT_EQ(audio::getVolume(ch), 0.25f);
  EXPECT_FLOAT_EQ(audio::channelInfo(ch).volume, 0.25f);
  // Volume runs from 0 to 1, and a larger value is held at 1.
  audio::setVolume(7.0f, ch);
  EXPECT_FLOAT_EQ(audio::getVolume(ch), 1.0f);
  audio::setVolume(0.5f, ch);
  audio::stop(ch);
  // The same channel is handed out again, so the full volume read next shows that the earlier 0.5
  // was not kept.
  EXPECT_EQ(audio::play(theme), ch);
  EXPECT_FLOAT_EQ(audio::getVolume(ch), 1.0f);
  // Channel 0: every play.
  int other = audio::play(theme);
  audio::setVolume(0.1f, 0);
  EXPECT_FLOAT_EQ(audio::getVolume(ch), 0.1f);
  EXPECT_FLOAT_EQ(audio::getVolume(other), 0.1f);
}

TEST_F(AudioTest, AllChannelsBusyGivesNoChannelAndCallsAreRecordedWithTheirFrame) {
  auto theme = audio::loadSound("Sound/theme.wav");
  // Fills the channels in order from 1. With none left, findFreeChannel() and play() both answer
  // 0, as does a play on a number past the last channel.
  for (int i = 1; i <= audio::kChannels; ++i) EXPECT_EQ(audio::play(theme, {.loops = -1}), i);
  EXPECT_GE(audio::kChannels, 16);
  EXPECT_EQ(audio::findFreeChannel(), 0);
  EXPECT_EQ(audio::play(theme), 0);
  EXPECT_EQ(audio::play(theme, {.channel = audio::kChannels + 1}), 0);
  EXPECT_FALSE(audio::isChannelActive(0));
  EXPECT_FALSE(audio::isChannelActive(audio::kChannels + 1));

  // Drops the calls made while filling the channels, so that calls[0] is the pause. No frame has
  // run yet, so after four steps the pause carries frame 4 and the stop carries frame 5.
  audio::clearRecorded();
  headless::step(4);
  audio::pause(3);
  audio::setVolume(0.5f, 3);
  headless::step(1);
  audio::stop(3);
  auto calls = audio::recorded();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].op, "pause");
  EXPECT_EQ(calls[0].frame, 4);
  EXPECT_EQ(calls[0].channel, 3);
  EXPECT_EQ(calls[1].op, "setVolume");
  EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
  EXPECT_EQ(calls[2].op, "stop");
  EXPECT_EQ(calls[2].frame, 5);
  // Stopping channel 3 freed the only place, so the next play must land there.
  EXPECT_EQ(audio::play(theme), 3);
  EXPECT_EQ(audio::recorded().back().op, "play");
  EXPECT_EQ(audio::recorded().back().channel, 3);
}

// A sound that cannot be loaded still takes a channel, so callers need no special case. With no
// length a single play ends on the next frame, while an endless one stays active until it is
// stopped.
TEST_F(AudioTest, MissingOrBrokenFilesPlaySilentAndLogOnce) {
  setLogCapture(true);
  clearCapturedLog();
  write("Sound/broken.mp3", "this is no sound");
  auto missing = audio::loadSound("Sound/none.mp3");
  audio::loadSound("Sound/none.mp3");
  auto broken = audio::loadSound("Sound/broken.mp3");
  int once = audio::play(missing);
  int endless = audio::play(broken, {.loops = -1});
  EXPECT_EQ(once, 1);
  EXPECT_EQ(endless, 2);
  headless::step(1);
  EXPECT_FALSE(audio::isChannelActive(once));
  EXPECT_TRUE(audio::isChannelActive(endless));
  audio::play(missing);
  auto lines = capturedLog();
  // Capture is switched off before the first ASSERT, which would leave the test early and keep it
  // on for those that follow.
  setLogCapture(false);
  // One line per bad file: neither the second load of the missing one nor its second play adds
  // another.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Sound/none.mp3"), std::string::npos);
  EXPECT_NE(lines[1].find("Sound/broken.mp3"), std::string::npos);
}

TEST_F(AudioTest, MixerBackendDrivesTheDeviceChannels) {
  // SDL's dummy audio driver stands in for a device.
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  // init() returns the backend it really started, so this stops the test if the mixer could not
  // open.
  ASSERT_EQ(audio::init(audio::Backend::Mixer), audio::Backend::Mixer);
  // The fixture's runtime was made before the switch, so a new one is created to run on the mixer.
  rt = Runtime::create({});
  EXPECT_EQ(audio::backend(), audio::Backend::Mixer);
  auto theme = audio::loadSound("Sound/theme.wav");
  EXPECT_NEAR(audio::duration(theme), 1000, 1);
  int ch = audio::play(theme, {.loops = -1});
  EXPECT_EQ(ch, 1);
  audio::pause(ch);
  EXPECT_TRUE(audio::isChannelPaused(ch));
  audio::resume(ch);
  headless::step(2);
  EXPECT_EQ(audio::channelInfo(ch).mode, audio::ChannelMode::Playing);
  EXPECT_EQ(audio::stop(), 1);
  headless::step(1);
  EXPECT_FALSE(audio::isChannelActive(ch));
  // Calls are listed only by the recording backend, so the list stays empty here.
  EXPECT_TRUE(audio::recorded().empty());
  // The runtime goes before the audio it uses is shut down. shutdown() brings back the recording
  // backend, which the other tests here depend on.
  rt.reset();
  audio::shutdown();
  EXPECT_EQ(audio::backend(), audio::Backend::Recording);
}

// The device opens on a worker held back by the test: plays asked for meanwhile keep their channels and
// their volume and pause, start on the device once it is ready and end when it has played them; when
// the device cannot be opened they are timed from then instead.
TEST_F(AudioTest, PlaysAskedForWhileTheDeviceOpensStartWhenItIsReady) {
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "device opens" : "no device");
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    audio::setDeviceOpener([gate, opens](std::string& why) {
      gate.wait();
      if (opens) return audio::openDevice(why);
      why = "held shut";
      return false;
    });
    audio::initInBackground();
    rt.reset();
    rt = Runtime::create({});
    setLogCapture(true);
    std::vector<audio::CompleteEvent> ended;
    auto click = audio::loadSound("Sound/click.wav");
    int once = audio::play(click, {.onComplete = [&](const audio::CompleteEvent& e) { ended.push_back(e); }});
    int endless = audio::play(audio::loadSound("Sound/theme.wav"), {.loops = -1});
    audio::setVolume(0.5f, endless);
    audio::pause(endless);
    int streamed = audio::play(audio::loadSound("Sound/long.wav"), {.loops = -1});
    audio::setVolume(0.25f, streamed);
    audio::pause(streamed);
    headless::step(10);  // far past the click's 100 ms
    EXPECT_TRUE(audio::deviceOpening());
    EXPECT_TRUE(audio::isChannelActive(once));
    EXPECT_TRUE(ended.empty());

    release.set_value();
    while (audio::deviceOpening()) std::this_thread::yield();
    headless::step(1);
    EXPECT_EQ(audio::backend(), opens ? audio::Backend::Mixer : audio::Backend::Recording);
    EXPECT_TRUE(audio::isChannelPaused(endless));
    EXPECT_FLOAT_EQ(audio::getVolume(endless), 0.5f);
    if (opens) {
      EXPECT_EQ(Mix_Playing(once - 1), 1);
      EXPECT_EQ(Mix_Paused(endless - 1), 1);
      EXPECT_EQ(Mix_Volume(endless - 1, -1), MIX_MAX_VOLUME / 2);
      EXPECT_EQ(Mix_PlayingMusic(), 1);
      EXPECT_EQ(Mix_PausedMusic(), 1);
      EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
      EXPECT_TRUE(capturedLog().empty());
      // The device plays the click out in real time.
      for (int i = 0; i < 300 && ended.empty(); ++i) {
        SDL_Delay(10);
        headless::step(1);
      }
    } else {
      EXPECT_TRUE(audio::isChannelActive(once));
      headless::step(3);
      ASSERT_EQ(capturedLog().size(), 1u);
      EXPECT_NE(capturedLog()[0].find("held shut"), std::string::npos);
    }
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].completed);
    EXPECT_TRUE(audio::isChannelPaused(endless));
    EXPECT_TRUE(audio::isChannelPaused(streamed));
    setLogCapture(false);
    rt.reset();
    audio::shutdown();
    audio::setDeviceOpener(nullptr);
  }
}

// A long sound plays on the music stream while it is free, keeping its channel's behaviour; one played
// while the stream is taken is decoded whole and plays on its channel.
TEST_F(AudioTest, LongSoundsPlayOnTheMusicStreamWhileItIsFree) {
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  write("Sound/long2.wav", wav(3500));
  ASSERT_EQ(audio::init(audio::Backend::Mixer), audio::Backend::Mixer);
  rt = Runtime::create({});
  std::vector<std::pair<int, bool>> ends;
  auto note = [&](const audio::CompleteEvent& e) { ends.push_back({e.channel, e.completed}); };
  const auto click = audio::loadSound("Sound/click.wav");
  const auto theme = audio::loadSound("Sound/long.wav");
  const auto other = audio::loadSound("Sound/long2.wav");
  EXPECT_NEAR(audio::duration(theme), 3500, 1);
  EXPECT_EQ(audio::decodedSounds(), 1u) << "only the click";

  const int fx = audio::play(click, {.loops = -1});
  const int ch = audio::play(theme, {.loops = -1, .onComplete = note});
  ASSERT_EQ(ch, 2);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(ch - 1), 0);
  EXPECT_EQ(audio::decodedSounds(), 1u);
  EXPECT_EQ(audio::channelInfo(ch).file, "Sound/long.wav");
  EXPECT_EQ(audio::channelInfo(ch).loops, -1);

  // Pause and resume of its channel or of all, and its channel's volume, reach the stream. (The mixer
  // marks a paused channel with SDL's clock, which reads 0 in its first millisecond.)
  SDL_Delay(2);
  audio::pause(ch);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(Mix_Paused(fx - 1), 0);
  audio::resume(0);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  audio::pause(0);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(Mix_Paused(fx - 1), 1);
  audio::resume(ch);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(audio::isChannelPaused(fx));
  audio::setVolume(0.5f, ch);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Volume(fx - 1, -1), MIX_MAX_VOLUME);
  audio::setVolume(0.25f, 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  headless::step(3);
  EXPECT_TRUE(audio::isChannelActive(ch));

  // The stream is taken: the second long sound is decoded whole and plays on its channel.
  const int second = audio::play(other, {.onComplete = note});
  EXPECT_EQ(Mix_Playing(second - 1), 1);
  EXPECT_EQ(audio::decodedSounds(), 2u);

  // Stopped, the streamed play ends once, not completed, and gives the stream back.
  EXPECT_EQ(audio::stop(ch), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  headless::step(1);
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{ch, false}}));

  // Once free, the stream takes the next long play (at full volume); replaced, it ends not completed.
  const int again = audio::play(other, {.channel = 7, .loops = 1, .onComplete = note});
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(again - 1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  audio::play(click, {.channel = again});
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(ends.back(), std::make_pair(again, false));

  // The stream falling silent (halted here, as it is at its end) ends the play completed, on the next
  // frame, and frees its channel.
  const int last = audio::play(theme, {.onComplete = note});
  Mix_HaltMusic();
  headless::step(1);
  EXPECT_FALSE(audio::isChannelActive(last));
  EXPECT_EQ(ends.back(), std::make_pair(last, true));
  EXPECT_EQ(ends.size(), 3u);
  rt.reset();
  audio::shutdown();
}

TEST_F(AudioTest, DecodedSoundsUnusedOverTwoScenePurgesAreLetGo) {
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ASSERT_EQ(audio::init(audio::Backend::Mixer), audio::Backend::Mixer);
  rt = Runtime::create({});
  for (const char* name : {"a", "b"}) scene::registerScene(name, [] { return std::make_shared<Scene>(); });
  auto visit = [](const char* to, const char* from) {
    scene::gotoScene(to);
    scene::purgeScene(from);
    headless::step();
  };
  const auto click = audio::loadSound("Sound/click.wav");
  const int ch = audio::play(audio::loadSound("Sound/theme.wav"), {.loops = -1});
  const int streamed = audio::play(audio::loadSound("Sound/long.wav"), {.loops = -1});
  scene::gotoScene("a");
  headless::step();
  EXPECT_EQ(audio::decodedSounds(), 2u);
  visit("b", "a");
  EXPECT_EQ(audio::decodedSounds(), 2u) << "used since the purge before";
  visit("a", "b");
  EXPECT_EQ(audio::decodedSounds(), 1u) << "the click goes; the theme plays on";
  EXPECT_TRUE(audio::isChannelActive(ch));
  EXPECT_TRUE(audio::isChannelActive(streamed));
  SDL_Delay(50);  // the device reads on from the streamed file it keeps
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_NEAR(audio::duration(click), 100, 1) << "decoded again when wanted";
  EXPECT_GT(audio::play(click), 0);
  EXPECT_EQ(audio::decodedSounds(), 2u);
  rt.reset();
  audio::shutdown();
}
