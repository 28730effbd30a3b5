/*
 * Checks the shared sound table and how the settings gate playback, by reading back the play calls
 * that the audio layer records. Each test starts from reset globals and an empty record, so its
 * counts cover that test alone. The play functions return the channel in use, or 0 when the sound
 * was not started.
 */
#include "game/sfx.hpp"

#include <vector>

#include "game/global1.hpp"
#include "platform/audio.hpp"
#include "support/headless_fixture.hpp"

using namespace pf;

namespace {
class SfxTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
    audio::clearRecorded();
  }
  std::vector<audio::Call> plays() {
    std::vector<audio::Call> out;
    for (const auto& c : audio::recorded())
      if (c.op == "play") out.push_back(c);
    return out;
  }
};
}  // namespace

TEST_F(SfxTest, OneTableOfLoadedSharedSounds) {
  const auto& t = game::sfx::table();
  EXPECT_EQ(&t, &game::sfx::table());
  EXPECT_EQ(t.themeMusic.file, "Sound/global/themeMusic.mp3");
  EXPECT_EQ(t.click.file, "Sound/global/blop.mp3");
  EXPECT_EQ(t.popBanner.file, "Sound/global/Pop Banner.mp3");
  EXPECT_EQ(t.pause.file, "Sound/global/pause.mp3");
}

TEST_F(SfxTest, SettingsGateEffectsAndMusic) {
  struct Row {
    bool sound, music;
    int effects, musics;
  };
  const auto& t = game::sfx::table();
  for (const auto& r : std::vector<Row>{{true, true, 1, 1}, {false, true, 0, 1}, {true, false, 1, 0}, {false, false, 0, 0}}) {
    // The row before may have left its endless music playing and its calls recorded. Without both
    // resets plays() would count those too.
    audio::stop();
    audio::clearRecorded();
    game::G.configs.sound = r.sound;
    game::G.configs.music = r.music;
    int e = game::sfx::playEffect(t.click);
    int m = game::sfx::playMusic(t.themeMusic);
    auto p = plays();
    ASSERT_EQ(p.size(), static_cast<size_t>(r.effects + r.musics)) << r.sound << r.music;
    EXPECT_EQ(e != 0, r.effects == 1);
    EXPECT_EQ(m != 0, r.musics == 1);
    // Music repeats without end (-1), an effect plays once (0 repeats).
    for (const auto& c : p) EXPECT_EQ(c.loops, c.file == t.themeMusic.file ? -1 : 0);
    if (e && m) {
      EXPECT_NE(e, m);  // each on a free channel of its own
    }
  }
}

TEST_F(SfxTest, HubMusicAlsoPlaysWithoutASettingsRecord) {
  const auto& t = game::sfx::table();
  // Just a record with music off silences the hub. The three calls give 0, a channel and a
  // channel, hence two plays at the end.
  auto off = game::SettingsRecord::makeNew("x");
  off.music = false;
  EXPECT_EQ(game::sfx::playHubMusic(t.themeMusic, off), 0);
  EXPECT_NE(game::sfx::playHubMusic(t.themeMusic, std::nullopt), 0);
  auto on = game::SettingsRecord::makeNew("x");
  EXPECT_NE(game::sfx::playHubMusic(t.themeMusic, on), 0);
  EXPECT_EQ(plays().size(), 2u);
}
