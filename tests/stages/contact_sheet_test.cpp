// Every stage as a first-time player meets it, with the real popups: its lead-in (the Go shown), its
// play a second later with no touch, and its result popup once the game has run out by itself (stage 8,
// which never ends untouched, is played by its bot). MIRALUNE_TEST_OUTPUT keeps one contact sheet per
// stage, contact_stageN.png.
#include "game/sceneNames.hpp"
#include "platform/headless.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage8_bot.hpp"
#include "support/contact_sheet.hpp"

namespace hl = pf::headless;

namespace {

constexpr int kFps = 30;

class ContactSheets : public playtest::RealPopupsTest, public ::testing::WithParamInterface<int> {
 protected:
  ContactSheets() : RealPopupsTest("contact-device") {}
};

bool goShown() { return !hl::visibleByFile("Images/FONT/Go.png").empty(); }
bool ended() { return hl::findByName("popupWin") != nullptr || hl::findByName("popupFail") != nullptr; }

}  // namespace

TEST_P(ContactSheets, LeadInPlayAndResult) {
  const int n = GetParam();
  pf::scene::gotoScene(game::scenes::stageHome(n));
  testsupport::ContactSheet sheet;

  ASSERT_TRUE(hl::runUntil(goShown, 5 * kFps)) << "stage " << n << " shows no Go";
  hl::step(3);
  sheet.shoot("lead-in", 360, 640);

  ASSERT_TRUE(hl::runUntil([] { return !goShown(); }, 5 * kFps)) << "stage " << n << " keeps its Go";
  hl::step(kFps);
  sheet.shoot("play", 360, 640);

  if (n == 8) {
    EXPECT_TRUE(stage8bot::Bot{}.play());
  }
  ASSERT_TRUE(hl::runUntil(ended, 120 * kFps)) << "stage " << n << " never ends by itself";
  hl::step(6 * 21 + 10);  // a win popup's stars come one every 700 ms
  sheet.shoot("result", 360, 640);

  EXPECT_EQ(sheet.size(), 3u);
  sheet.write("contact_stage" + std::to_string(n), 3);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ContactSheets, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& p) { return "Stage" + std::to_string(p.param); });
