// Stage 18 with the real popups: screenshots of a turn under way and of the win popup.
#include "game/Stage18/Stage18Home.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage18_bot.hpp"
#include "support/screenshots.hpp"

namespace hl = pf::headless;

namespace {

class Stage18Popups : public playtest::RealPopupsTest {
 protected:
  Stage18Popups() : RealPopupsTest("stage18-device") {}
  void SetUp() override {
    RealPopupsTest::SetUp();
    pf::random::seed(18);
    s = open<game::Stage18::Stage18Home>("Stage18.Stage18Home");
  }
  void TearDown() override {
    s.reset();
    RealPopupsTest::TearDown();
  }
  std::shared_ptr<game::Stage18::Stage18Home> s;
};

}  // namespace

TEST_F(Stage18Popups, ScreenshotOfATurn) {
  stage18bot::Bot bot;
  bot.delay = 4;
  // Turn 3, one mosquito squashed, the others coming or landed.
  bot.play([&] { return s->turn == 3 && s->hits == 1 && !hl::visibleByFile("Images/Stage18/5.png").empty(); });
  ASSERT_EQ(s->turn, 3);
  auto mid = testsupport::shootPicture(shots, "stage18_midgame");
  ASSERT_TRUE(mid);
  EXPECT_GT(mid.distinctColours(4), 50u);
}
