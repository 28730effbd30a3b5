// Stage 18 with the real popups: screenshots of a turn under way and of the win popup.
#include "game/Stage18/Stage18Home.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "stages/stage18_bot.hpp"
#include "support/scoped_env.hpp"
#include "support/screenshots.hpp"

namespace hl = pf::headless;

namespace {

class Stage18Popups : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docs.path());
    game::resetGlobal();
    game::G.results = game::PlayerRecord::makeNew("stage18-device");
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
    pf::random::seed(18);
    pf::scene::gotoScene("Stage18.Stage18Home");
    s = std::dynamic_pointer_cast<game::Stage18::Stage18Home>(pf::scene::get("Stage18.Stage18Home"));
  }
  void TearDown() override {
    pf::network::setInterceptor(nullptr);
    s.reset();
    HeadlessTest::TearDown();
  }
  testsupport::TempDir docs;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv;
  std::shared_ptr<game::Stage18::Stage18Home> s;
};

}  // namespace

TEST_F(Stage18Popups, ScreenshotsOfATurnAndOfTheWinPopup) {
  testsupport::TempDir shots;
  stage18bot::Bot bot;
  bot.delay = 4;
  // Turn 3, one mosquito squashed, the others coming or landed.
  bot.play([&] { return s->turn == 3 && s->hits == 1 && !hl::visibleByFile("Images/Stage18/5.png").empty(); });
  ASSERT_EQ(s->turn, 3);
  auto mid = testsupport::shootPicture(shots, "stage18_midgame");
  ASSERT_TRUE(mid);
  EXPECT_GT(mid.distinctColours(4), 50u);
  bot.play([&] { return static_cast<bool>(hl::findByName("popupWin")); });
  ASSERT_TRUE(hl::findByName("popupWin"));
  hl::step(3 * 21 * 6 + 10);
  auto win = testsupport::shootPicture(shots, "stage18_win_popup");
  ASSERT_TRUE(win);
  EXPECT_GT(win.distinctColours(4), 50u);
  EXPECT_GT(game::G.results.LstState[17].Point, 0);  // a time stage's result, stored with its stars
}
