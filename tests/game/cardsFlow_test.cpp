// The cards among the scenes around them: the hub opens each of the eighteen cards, and each goes home
// or on to its stage's own play scene under its exact name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/content.hpp"
#include "game/playScene.hpp"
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

TEST_F(CardTest, EveryPlaySceneIsTheStagesOwn) {
  for (int n = 1; n <= kStageCount; ++n) {
    ASSERT_TRUE(pf::scene::isRegistered(playName(n))) << n;
    EXPECT_TRUE(std::dynamic_pointer_cast<PlayScene>(pf::scene::get(playName(n)))) << n;
  }
}
