// The settings popup: each switch from each state (indicator, setting, the save, the click only when
// sound was on before the touch), music off stopping every channel, the pressed size, the about layer,
// the close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Home/popupSetting.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "home_support.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/system.hpp"

using namespace game;
using game::Home::popupSetting;
namespace hl = pf::headless;

namespace {

// The tests share G.configs and the saved "config" file with the popup. Settings are therefore
// assigned before open(), and the file is deleted just before a touch whose save is to be checked.
class SettingTest : public homeTest::HubTest {
 protected:
  // Opens a popup on the stage over the current settings, past the image buttons' start-up guard.
  std::shared_ptr<popupSetting> open() {
    hl::step(20);
    pf::display::stage().insert(popupSetting::make());
    hl::step();
    return popupSetting::current();
  }

  // A missing object counts as not shown, so a false result alone does not prove that the
  // indicator exists.
  static bool shown(const char* name) {
    auto o = hl::findByName(name);
    return o && o->visibleInEffect();
  }

  // The saved record after deleting the file before the touch: nothing when no save happened.
  static std::optional<SettingsRecord> saved() {
    auto j = common::load("config");
    return j ? SettingsRecord::fromJson(*j) : std::nullopt;
  }

  static void forgetSave() { pf::files::remove(*common::savePath("config")); }

  int clicks() const { return plays("Sound/global/blop.mp3"); }
};

}  // namespace

TEST_F(SettingTest, SwitchTable) {
  struct Case {
    int id;
    bool before;  // the switch's setting before the touch (language: "vn")
    bool sound;   // sound before the touch
  };
  std::vector<Case> cases;
  // Switch 2 is the sound setting itself, so its two states must agree and only two of its four
  // combinations remain. The other three switches have four each, which gives 14 cases.
  for (int id = 1; id <= 4; ++id)
    for (bool before : {false, true})
      for (bool sound : {false, true})
        if (id != 2 || before == sound) cases.push_back({id, before, sound});

  for (const Case& c : cases) {
    SCOPED_TRACE("switch " + std::to_string(c.id) + " from " + (c.before ? "on" : "off") + ", sound " +
                 (c.sound ? "on" : "off"));
    pf::audio::stop(0);
    pf::audio::clearRecorded();
    // A reference to the global settings, so the checks below read what the popup changed.
    SettingsRecord& s = G.configs;
    s = SettingsRecord::makeNew("Anna");
    s.sound = c.sound;
    // Music is on only when its own switch is tested, and vibration likewise, so that no other
    // case starts with them on.
    s.music = c.id == 3 ? c.before : false;
    s.vibrate = c.id == 4 ? c.before : false;
    s.language = c.id == 1 && c.before ? "vn" : "en";
    auto p = open();
    const std::string n = std::to_string(c.id);
    // The language switch names its indicators "vn1" and "En1"; the others follow the pattern
    // "on2" and "off2".
    const std::string onName = (c.id == 1 ? "vn" : "on") + n, offName = (c.id == 1 ? "En" : "off") + n;
    ASSERT_EQ(shown(onName.c_str()), c.before);
    ASSERT_EQ(shown(offName.c_str()), !c.before);
    // This counter is not reset between cases, so the check compares against its value before the
    // touch.
    const int vibrations = pf::system::record().vibrations;

    forgetSave();
    auto sw = hl::findByName("switch" + n);
    // The finger stays down until the "ended" touch below: the setting, the indicators, the save
    // and the click must all follow from the press alone.
    pf::Point at = hl::pressObject(sw);
    EXPECT_FLOAT_EQ(sw->width, 60 * 0.86f);
    EXPECT_FLOAT_EQ(sw->height, 60 * 0.86f);
    EXPECT_EQ(shown(onName.c_str()), !c.before);
    EXPECT_EQ(shown(offName.c_str()), c.before);
    const bool after = !c.before;
    switch (c.id) {
      case 1: EXPECT_EQ(s.language, after ? "vn" : "en"); break;
      case 2: EXPECT_EQ(s.sound, after); break;
      case 3:
        EXPECT_EQ(s.music, after);
        // Switching music on starts the theme once; switching it off must not start it.
        EXPECT_EQ(plays("Sound/global/themeMusic.mp3"), after ? 1 : 0);
        break;
      case 4:
        EXPECT_EQ(s.vibrate, after);
        // Switching vibration on gives one vibration as a sample; switching it off gives none.
        EXPECT_EQ(pf::system::record().vibrations, vibrations + (after ? 1 : 0));
        break;
    }
    auto file = saved();
    ASSERT_TRUE(file) << "saved at once";
    EXPECT_EQ(file->toJson(), s.toJson());
    // What counts is the sound setting before the touch: switch 2 going off still clicks, and
    // going on stays silent.
    EXPECT_EQ(clicks(), c.sound ? 1 : 0);

    hl::touch(1, "ended", at.x, at.y);
    hl::step();
    EXPECT_FLOAT_EQ(sw->width, 60);
    EXPECT_FLOAT_EQ(sw->height, 60);
    // Removed so that the lookups by name in the next case find the new popup's objects.
    p->group->removeSelf();
  }
}

TEST_F(SettingTest, MusicOffStopsEveryChannelAndOnStartsTheThemeLooped) {
  G.configs.music = true;
  // Music does not depend on the sound setting: the theme must start below although sound is off.
  G.configs.sound = false;
  pf::audio::play(pf::audio::loadSound("Sound/global/themeMusic.mp3"), {.loops = -1});
  pf::audio::play(pf::audio::loadSound("Sound/global/blop.mp3"), {.loops = -1});
  // A fixed channel with a finite loop count, beside the two endless ones, to show that music off
  // is not limited to the theme or to endless sounds.
  pf::audio::play(pf::audio::loadSound("Sound/global/Pop Banner.mp3"), {.channel = 7, .loops = 3});
  open();
  auto sw = hl::findByName("switch3");
  hl::tapObject(sw);
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch) EXPECT_FALSE(pf::audio::isChannelActive(ch)) << ch;
  EXPECT_FALSE(G.configs.music);

  pf::audio::clearRecorded();
  hl::tapObject(sw);
  EXPECT_TRUE(G.configs.music);
  int looped = 0;
  // The theme may land on any free channel, so all are searched. Exactly one may play it, as two
  // would mean it was started twice.
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch) {
    auto info = pf::audio::channelInfo(ch);
    if (info.mode == pf::audio::ChannelMode::Playing && info.file == "Sound/global/themeMusic.mp3" && info.loops == -1)
      ++looped;
  }
  EXPECT_EQ(looped, 1);
}

TEST_F(SettingTest, OtherLanguageShowsEnAndTheFirstTouchSetsVn) {
  // Neither "en" nor "vn": the switch treats it as not "vn", so the first touch moves to "vn" and
  // not to "en".
  G.configs.language = "fr";
  open();
  EXPECT_TRUE(shown("En1"));
  EXPECT_FALSE(shown("vn1"));
  hl::tapObject(hl::findByName("switch1"));
  EXPECT_EQ(G.configs.language, "vn");
  EXPECT_TRUE(shown("vn1"));
}

TEST_F(SettingTest, FingerLiftedOutsideLeavesTheSwitchShrunk) {
  open();
  auto sw = hl::findByName("switch4");
  pf::Point at = hl::pressObject(sw);
  // 100 to the side is well outside a switch 60 wide, so the lift does not reach it.
  hl::touch(1, "moved", at.x + 100, at.y);
  hl::step();
  hl::touch(1, "ended", at.x + 100, at.y);
  hl::step();
  EXPECT_FLOAT_EQ(sw->width, 60 * 0.86f);
  // A complete tap brings back the full 60, so the shrink from the earlier press does not add up.
  hl::tapObject(sw);
  EXPECT_FLOAT_EQ(sw->width, 60);
}

TEST_F(SettingTest, AboutLayer) {
  auto p = open();
  // The about switch changes no setting, so its save must equal this copy.
  const Json before = G.configs.toJson();
  forgetSave();
  hl::tapObject(hl::findByName("switch5"));
  ASSERT_TRUE(saved()) << "the about switch saves too";
  EXPECT_EQ(saved()->toJson(), before);
  EXPECT_EQ(p->aboutLayer->alpha, 1);
  // The last child is drawn on top and is offered touches first, which is how the layer covers the
  // switches and the close button.
  EXPECT_EQ(p->group->child(p->group->numChildren() - 1), p->aboutLayer);
  EXPECT_TRUE(hl::findByName("aboutText")->visibleInEffect());
  EXPECT_FLOAT_EQ(hl::findByName("switch5")->width, 60) << "the about switch has its size back";
  EXPECT_FLOAT_EQ(hl::findByName("switch5")->height, 60);

  // While shown, no switch and not the close button respond.
  forgetSave();
  pf::Point sw2 = hl::centreOf(hl::findByName("switch2"));
  // Aimed at switch 2 under the layer, so a touch that got through would turn the sound off and
  // save.
  hl::touch(1, "began", sw2.x, sw2.y);
  hl::step();
  EXPECT_TRUE(G.configs.sound);
  EXPECT_FALSE(saved());
  EXPECT_EQ(p->aboutLayer->alpha, 0) << "the touch on the layer hides it";
  // The layer is already hidden when the finger lifts, so this lift could reach the switch beneath
  // it.
  hl::touch(1, "ended", sw2.x, sw2.y);
  hl::step();
  EXPECT_TRUE(G.configs.sound) << "the rest of that touch changes nothing";
  EXPECT_EQ(hl::findByName("switch2")->width, 60);
  ASSERT_EQ(p->group->numChildren(), 3u);
  // Hiding also moves the layer to the bottom, behind the backdrop, while the group keeps its
  // three children.
  EXPECT_EQ(p->group->child(0), p->aboutLayer);
  EXPECT_EQ(p->group->child(1), p->backdrop);
  EXPECT_EQ(p->group->child(2), p->panel);

  hl::tapObject(hl::findByName("switch5"));
  hl::step(20);
  ASSERT_EQ(p->aboutLayer->alpha, 1);
  // This tap is used up by hiding the layer; closing the popup would take another.
  hl::tapObject(p->btnExit);
  hl::step(20);
  EXPECT_FALSE(p->group->isRemoved()) << "the close button is covered";
  EXPECT_EQ(p->aboutLayer->alpha, 0);

  // Hidden again, the switches answer.
  hl::tapObject(hl::findByName("switch2"));
  EXPECT_FALSE(G.configs.sound);
}

TEST_F(SettingTest, CloseRemovesThePopupSilentlyAndReopeningShowsTheLastChange) {
  G.configs.vibrate = true;
  auto p = open();
  hl::tapObject(hl::findByName("switch4"));
  EXPECT_FALSE(G.configs.vibrate);
  hl::step(20);
  // Cleared after the switch was tapped, so a click from that tap is not taken for a sound of the
  // close button.
  pf::audio::clearRecorded();
  hl::tapObject(p->btnExit);
  hl::step(14);
  EXPECT_TRUE(p->group->isRemoved());
  EXPECT_TRUE(pf::audio::recorded().empty());

  // A new popup takes its indicators from the settings, so it must show the change made in the
  // closed one.
  open();
  EXPECT_TRUE(shown("off4"));
  EXPECT_FALSE(shown("on4"));
}

TEST_F(SettingTest, LayoutFollowsTheContentCentre) {
  auto p = open();
  for (int i = 1; i <= 5; ++i) {
    auto info = hl::info(*hl::findByName("switch" + std::to_string(i)));
    EXPECT_FLOAT_EQ(info.position.x, 70);
    // Rows are 70 apart, starting 130 above the centre: switch 3 lies at G.Y - 130 + 140, that is
    // G.Y + 10, level with its indicator "on3" below.
    EXPECT_FLOAT_EQ(info.position.y, G.Y - 130 + 70 * static_cast<float>(i - 1));
  }
  EXPECT_FLOAT_EQ(hl::info(*hl::findByName("on3")).position.y, G.Y + 10);
  EXPECT_FLOAT_EQ(hl::info(*p->btnExit).position.x, 275);
  EXPECT_FLOAT_EQ(hl::info(*p->btnExit).position.y, G.Y - 160);
  EXPECT_TRUE(hl::findByFile("Images/setting/BG.png"));
  EXPECT_TRUE(shown("info"));
}
