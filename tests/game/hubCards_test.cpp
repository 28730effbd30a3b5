// The hub's stage buttons open each of the eighteen cards, and each card's home button brings the hub
// back, which purges the card so the next visit builds it afresh.
#include <gtest/gtest.h>

#include <string>

#include "game/Home/Home.hpp"
#include "game/global1.hpp"
#include "game/stageIntro.hpp"
#include "home_support.hpp"
#include "platform/audio.hpp"
#include "platform/headless.hpp"
#include "platform/scene.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

// A drag over the hub's scroll view where no button lies, turning to the next page.
void nextPage() {
  const float x = G.X - 10, y = 2 * G.Y - 140 - (G.H / G.W) * 100 / 1.5f;
  hl::touch(1, "began", x, y);
  hl::step();
  hl::touch(1, "moved", x - 40, y);
  hl::step();
  hl::touch(1, "moved", x - 80, y);
  hl::step();
  hl::touch(1, "ended", x - 80, y);
  hl::step(15);
}

class HubCards : public homeTest::HubTest {};

}  // namespace

TEST_F(HubCards, HomeToEveryCardAndBack) {
  for (auto& s : G.results.LstState) s.UnLock = 1;
  G.results.LstState[6].Point = 1184;
  G.results.LstState[6].Star = 4;
  auto hub = enterHub();
  ASSERT_TRUE(hub);
  ASSERT_GT(plays("Sound/global/themeMusic.mp3"), 0) << "the hub's music, which the first card ends";
  for (int n = 1; n <= kStageCount; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    const std::string s = std::to_string(n);
    const std::string cardName = "Stage" + s + ".Stage" + s + "Intro";
    if (n > 1 && (n - 1) % 6 == 0) nextPage();
    ASSERT_EQ(hub->page, (n - 1) / 6);

    hl::tapObject(hl::findByName("stage" + s));
    hl::step(20);  // the button's spring, then the 200 ms fade
    ASSERT_EQ(pf::scene::getCurrentSceneName(), cardName);
    ASSERT_FALSE(pf::scene::isChanging());
    EXPECT_EQ(G.curStage, n);
    for (int ch = 1; ch <= pf::audio::kChannels; ++ch) EXPECT_FALSE(pf::audio::isChannelActive(ch)) << ch;
    auto card = std::static_pointer_cast<StageIntro>(pf::scene::get(cardName));
    ASSERT_TRUE(card->view);
    EXPECT_TRUE(card->view->visibleInEffect());
    EXPECT_TRUE(hl::findByFile("Images/Stage" + s + "/introText.png"));
    EXPECT_EQ(hl::findAllByName("bestStar").size(), n == 7 ? 4u : 0u);

    hl::step(15);
    hl::tapObject(hl::findByName("btnHome"));
    hl::step(20);
    ASSERT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    EXPECT_FALSE(card->view) << "the hub purges the card it came from";
    EXPECT_EQ(pf::scene::get("Home.Home"), hub) << "the hub lives on";
    hl::step(15);
  }
}
