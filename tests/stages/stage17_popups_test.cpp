// Stage 17 with the real popups: screenshots of a round in its pass and of the win popup that ends a
// game lost in round 2 (1 point, no star).
#include "game/Stage17/Stage17Home.hpp"
#include "game/common.hpp"
#include "game/content.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage17_bot.hpp"
#include "support/screenshots.hpp"

namespace hl = pf::headless;

namespace {

class Stage17Popups : public playtest::RealPopupsTest {
 protected:
  Stage17Popups() : RealPopupsTest("stage17-device") {}
  void SetUp() override {
    RealPopupsTest::SetUp();
    pf::random::seed(17);
    s = open<game::Stage17::Stage17Home>("Stage17.Stage17Home");
  }
  void TearDown() override {
    s.reset();
    RealPopupsTest::TearDown();
  }
  std::shared_ptr<game::Stage17::Stage17Home> s;
};

}  // namespace

TEST_F(Stage17Popups, ScreenshotOfAPass) {
  stage17bot::Bot bot;
  bot.loseInRound = 2;
  // Round 1 in its pass, a pair lit and just cleared.
  bot.play([&] { return s->rows && s->currentPair <= 6 && hl::findByName("perfect")->isVisible; });
  ASSERT_TRUE(s->rows);
  auto mid = testsupport::shootPicture(shots, "stage17_midgame");
  ASSERT_TRUE(mid);
  EXPECT_GT(mid.distinctColours(4), 50u);
}
