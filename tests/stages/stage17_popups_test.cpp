// Stage 17 with the real popups: screenshots of a round in its pass and of the win popup that ends a
// game lost in round 2 (1 point, no star).
#include "game/Stage17/Stage17Home.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "stages/stage17_bot.hpp"
#include "support/scoped_env.hpp"
#include "support/screenshots.hpp"

namespace hl = pf::headless;

namespace {

class Stage17Popups : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docs.path());
    game::resetGlobal();
    game::G.results = game::PlayerRecord::makeNew("stage17-device");
    game::G.results.UserName = "Lune";
    game::G.configs.name = "Lune";
    game::G.topServer = game::emptyTopServer();
    pf::network::setInterceptor([](const std::string&) -> std::optional<pf::network::Scripted> {
      pf::network::Scripted failed;
      failed.isError = true;
      return failed;
    });
    game::registerScenes();
    pf::scene::registerScene("Home.Home", [] { return std::make_shared<playtest::HomeStandIn>(); });
    pf::random::seed(17);
    pf::scene::gotoScene("Stage17.Stage17Home");
    s = std::dynamic_pointer_cast<game::Stage17::Stage17Home>(pf::scene::get("Stage17.Stage17Home"));
  }
  void TearDown() override {
    pf::network::setInterceptor(nullptr);
    s.reset();
    HeadlessTest::TearDown();
  }
  testsupport::TempDir docs;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv;
  std::shared_ptr<game::Stage17::Stage17Home> s;
};

}  // namespace

TEST_F(Stage17Popups, ScreenshotsOfAPassAndOfTheWinPopup) {
  testsupport::TempDir shots;
  stage17bot::Bot bot;
  bot.loseInRound = 2;
  // Round 1 in its pass, a pair lit and just cleared.
  bot.play([&] { return s->rows && s->currentPair <= 6 && hl::findByName("perfect")->isVisible; });
  ASSERT_TRUE(s->rows);
  auto mid = testsupport::shootPicture(shots, "stage17_midgame");
  ASSERT_TRUE(mid);
  EXPECT_GT(mid.distinctColours(4), 50u);
  bot.play([&] { return static_cast<bool>(hl::findByName("popupWin")); });
  ASSERT_TRUE(hl::findByName("popupWin"));
  hl::step(3 * 21 + 10);
  auto win = testsupport::shootPicture(shots, "stage17_win_popup");
  ASSERT_TRUE(win);
  EXPECT_GT(win.distinctColours(4), 50u);
}
