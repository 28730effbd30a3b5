// The cards among the scenes around them: the hub opens each of the eighteen cards, each goes home or
// on to its play scene under its exact name, and the stand-ins of the play scenes not built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/global1.hpp"
#include "game/stagePlaceholder.hpp"
#include "platform/headless.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "support/card_fixture.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

void fadeTo(const std::string& name) {
  pf::scene::gotoScene(name, "fade", 200);
  hl::step(8);
  ASSERT_EQ(pf::scene::getCurrentSceneName(), name);
  ASSERT_FALSE(pf::scene::isChanging());
}

}  // namespace

TEST_F(CardTest, EveryCardLeadsHomeAndToItsPlayScene) {
  fadeTo("Home.Home");
  for (int n = 1; n <= kStageCount; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    fadeTo(cardName(n));
    auto& c = card(n);
    ASSERT_TRUE(c.view);
    EXPECT_TRUE(c.view->visibleInEffect());
    EXPECT_TRUE(hl::findByFile("Images/Stage" + std::to_string(n) + "/introText.png"));

    // Home, "fade" 200 ms.
    hl::step(15);
    hl::tapObject(hl::findByName("btnHome"));
    hl::step(12);
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    EXPECT_TRUE(pf::scene::isChanging());
    hl::step(6);
    EXPECT_FALSE(pf::scene::isChanging());
    EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
    pf::scene::purgeScene(cardName(n));  // as the home scene does on entry

    // Play, "fade" 200 ms, to the play scene under its exact name, which purges the card.
    fadeTo(cardName(n));
    hl::step(15);
    hl::tapObject(hl::findByName("btnPlay"));
    hl::step(20);
    EXPECT_EQ(pf::scene::getCurrentSceneName(), playName(n));
    EXPECT_FALSE(pf::scene::isChanging());
    EXPECT_FALSE(card(n).view);
    fadeTo("Home.Home");
    pf::scene::purgeScene(playName(n));
  }
}

TEST_F(CardTest, PlaySceneStandInShowsItsBackgroundAndAWayHome) {
  pf::setLogCapture(true);
  pf::clearCapturedLog();
  // The first stage still played by its stand-in.
  int n = 0;
  for (int k = 18; k >= 1; --k)
    if (std::dynamic_pointer_cast<stagePlaceholder::PlayPlaceholder>(pf::scene::get(playName(k)))) n = k;
  if (n == 0) GTEST_SKIP() << "every stage has its play scene";
  fadeTo("Home.Home");
  fadeTo(cardName(n));
  pf::clearCapturedLog();
  fadeTo(playName(n));
  EXPECT_FALSE(card(n).view);
  auto bg = hl::findByFile("Images/Stage" + std::to_string(n) + "/bg.png");
  ASSERT_TRUE(bg);
  EXPECT_TRUE(bg->visibleInEffect());
  auto log = pf::capturedLog();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [&](const std::string& l) { return l.find(playName(n)) != std::string::npos; }),
            1);
  hl::step(15);
  hl::tapObject(hl::findByName("btnHome"));
  hl::step(20);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  pf::setLogCapture(false);
}

TEST_F(CardTest, StandInsGiveWayToRegisteredPlayScenes) {
  // Every play scene exists under its name; one registered before the stand-ins keeps its own scene.
  for (int n = 1; n <= kStageCount; ++n) EXPECT_TRUE(pf::scene::isRegistered(playName(n))) << n;
  rt.reset();
  rt = pf::Runtime::create({});
  resetGlobal();
  struct Own : pf::Scene {};
  pf::scene::registerScene(playName(4), [] { return std::make_shared<Own>(); });
  stagePlaceholder::registerPlaceholders();
  EXPECT_TRUE(std::dynamic_pointer_cast<Own>(pf::scene::get(playName(4))));
  EXPECT_TRUE(std::dynamic_pointer_cast<stagePlaceholder::PlayPlaceholder>(pf::scene::get(playName(5))));
}
