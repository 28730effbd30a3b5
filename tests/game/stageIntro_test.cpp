// The stage card: best stars and value, the stage's top three, the help overlay and its language, the
// buttons and the stage picture's tap, the sound stop on entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/stageIntro.hpp"
#include "platform/audio.hpp"
#include "platform/headless.hpp"
#include "platform/scene.hpp"
#include "support/card_fixture.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

// With isMe at 1 the entry is the player's own, which the card writes in red.
TopEntry entry(const std::string& name, double point, int star, int isMe) {
  TopEntry e;
  e.UserName = name;
  e.Point = point;
  e.Star = star;
  e.IsMe = isMe;
  return e;
}

// Looks at direct children only and keeps their order, so the tests can take the k-th result as
// the k-th star from the left.
std::vector<std::shared_ptr<pf::DisplayObject>> childrenNamed(const pf::Group& g, const std::string& name) {
  std::vector<std::shared_ptr<pf::DisplayObject>> out;
  for (auto& c : g.children())
    if (c->name == name) out.push_back(c);
  return out;
}

// The digits of a row, read left to right.
std::string digitsOf(const pf::Group& row) {
  // This is a copy, so sorting it by x leaves the drawing order of the row as it was.
  auto kids = row.children();
  std::sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
  std::string s;
  for (auto& c : kids) {
    // The cast is unchecked: the row may hold nothing but pictures.
    const std::string& f = static_cast<const pf::Image&>(*c).file;  // "Images/gui/7.png"
    // The digit stands just before ".png", five characters from the end. "Images/gui/7.png" has 16
    // characters, so index 11 gives "7".
    s += f.substr(f.size() - 5, 1);
  }
  return s;
}

// The count runs on through a test, so the tests compare totals: 1 after the help opens, 2 after a
// later press on play.
int clicks() {
  int n = 0;
  for (const auto& c : pf::audio::recorded())
    if (c.op == "play" && c.file == "Sound/global/blop.mp3") ++n;
  return n;
}

// Both conditions are needed. The overlay starts at the bottom of the card, and once hidden again
// it stays on top with alpha 0, so neither place nor alpha alone proves that it shows.
bool helpShown(const StageIntro& c) {
  auto o = c.helpOverlay();
  return o && o->alpha == 1 && hl::zIndex(*o) == static_cast<int>(c.view->numChildren()) - 1;
}

struct CardCase {
  // Counted from 1, while the result and top lists are indexed from 0: stage 7 is at index 6.
  int stage;
  double point;
  int star;
  std::string language;
};

class CardContents : public CardTest, public ::testing::WithParamInterface<CardCase> {};

}  // namespace

// A point stage and a time stage show their stored best the same way: stars, a bare number, the list.
TEST_P(CardContents, ShowsBestStarsValueTopThreeAndHelpPicture) {
  const CardCase p = GetParam();
  G.results.LstState[p.stage - 1].Point = p.point;
  G.results.LstState[p.stage - 1].Star = p.star;
  G.configs.language = p.language;
  // Results, language and list are all set before open(), so the card is built from them. The
  // names cover one that is too long, one with letters of several bytes and one that fits.
  G.topServer[p.stage - 1].Lst = {entry("Alexandria12", 900, 5, 0), entry("Hồng Ánh", 850, 2, 1), entry("Z", 1, 0, 0)};
  StageIntro& c = open(p.stage);
  hl::step();
  const float Y = G.Y;
  const pf::Group& v = *c.view;

  auto slots = childrenNamed(v, "bestNoStar");
  ASSERT_EQ(slots.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    // Five slots, 35 apart: 90, 125, 160, 195 and 230. Star k must lie exactly on slot k.
    EXPECT_FLOAT_EQ(slots[k]->x, 90.0f + 35.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(slots[k]->y, Y - 15);
  }
  auto stars = childrenNamed(v, "bestStar");
  ASSERT_EQ(stars.size(), static_cast<size_t>(p.star));
  for (int k = 0; k < p.star; ++k) EXPECT_FLOAT_EQ(stars[k]->x, 90.0f + 35.0f * static_cast<float>(k));
  // With no stars there is no stars[0] to look at. Otherwise the first star must lie above the
  // last slot, so that stars cover the empty slots.
  if (p.star > 0) {
    EXPECT_GT(hl::zIndex(*stars[0]), hl::zIndex(*slots[4]));
  }

  auto best = std::static_pointer_cast<pf::Group>(hl::findByName("bestPoint"));
  ASSERT_TRUE(best);
  EXPECT_EQ(digitsOf(*best), std::to_string(static_cast<long long>(p.point)));
  auto b = best->contentBounds();
  ASSERT_TRUE(b);
  // The middle of the whole number is checked, not its first digit, so "37" and "1184" must both
  // be centred on the same point.
  EXPECT_NEAR((b->xMin + b->xMax) / 2, 156.5f, 0.01f);
  EXPECT_NEAR((b->yMin + b->yMax) / 2, Y + 15, 0.01f);
  // No unit picture on the card, time stage or not.
  EXPECT_FALSE(hl::findByFile("Images/gui/ms.png"));
  EXPECT_FALSE(hl::findByFile("Images/gui/pts.png"));

  auto names = hl::findAllByName("topName");
  ASSERT_EQ(names.size(), 3u);
  std::vector<std::string> texts;
  for (auto& n : names) texts.push_back(static_cast<pf::Text&>(*n).text());
  // "Alexandria12" is cut after 8 bytes. In the second name "ồ" takes 3 bytes, so "Hồng " with its
  // space is 7; "Á" needs 2 more, which would make 9, so it is dropped whole.
  EXPECT_EQ(texts, (std::vector<std::string>{"Alexandr", "Hồng ", "Z"}));  // 8 bytes, cut at a whole letter
  for (size_t i = 0; i < 3; ++i) {
    auto& t = static_cast<pf::Text&>(*names[i]);
    EXPECT_FLOAT_EQ(t.x, 80.0f + 80.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(t.y, Y + 110);
    EXPECT_EQ(t.color.r, i == 1 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(t.color.g, 0.0f);
  }
  // The entries have 5, 2 and 0 stars, 7 together, and there is a medal for each place.
  EXPECT_EQ(hl::findAllByName("topStar").size(), 7u);
  EXPECT_EQ(hl::findAllByName("topMedal").size(), 3u);
  // The strip lies on the friends panel.
  EXPECT_GT(hl::zIndex(*hl::findByName("topThree")), hl::zIndex(*hl::findByName("bgFriend")));

  // The help shows the picture of the language set.
  press(hl::findByName("btnHelp"));
  ASSERT_TRUE(helpShown(c));
  const bool vn = p.language == "vn";
  // Both language pictures are on the card, and alpha decides which one is seen.
  EXPECT_EQ(hl::findByName("introText")->alpha, vn ? 0.0f : 1.0f);
  EXPECT_EQ(hl::findByName("introTextVn")->alpha, vn ? 1.0f : 0.0f);
  EXPECT_EQ(static_cast<pf::Image&>(*hl::findByName("introTextVn")).file,
            "Images/Stage" + std::to_string(p.stage) + "/introTextVn.png");
}

// The cases mix both languages with values of one, two and four digits and with zero to five
// stars. The stage number makes the test name, so no stage may appear twice in the list.
INSTANTIATE_TEST_SUITE_P(PointAndTimeStages, CardContents,
                         ::testing::Values(CardCase{1, 37, 3, "en"}, CardCase{7, 1184, 5, "vn"},
                                           CardCase{8, 27, 2, "en"}, CardCase{16, 0, 0, "vn"}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

// Without entries not even the empty star slots of the strip are drawn. The three medals keep
// their places at 80, 160 and 240.
TEST_F(CardTest, EmptyTopListDrawsOnlyTheMedals) {
  StageIntro& c = open(4);
  hl::step();
  EXPECT_TRUE(hl::findAllByName("topName").empty());
  EXPECT_TRUE(hl::findAllByName("topPoint").empty());
  EXPECT_TRUE(hl::findAllByName("topNoStar").empty());
  EXPECT_TRUE(hl::findAllByName("topStar").empty());
  auto medals = hl::findAllByName("topMedal");
  ASSERT_EQ(medals.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(medals[i]->x, 80.0f + 80.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(medals[i]->y, G.Y + 87);
    EXPECT_EQ(static_cast<pf::Image&>(*medals[i]).file, "Images/gui/rank" + std::to_string(i + 1) + ".png");
  }
  // A stage never won: five empty slots and a single 0.
  EXPECT_EQ(childrenNamed(*c.view, "bestNoStar").size(), 5u);
  EXPECT_TRUE(childrenNamed(*c.view, "bestStar").empty());
  EXPECT_EQ(digitsOf(static_cast<pf::Group&>(*hl::findByName("bestPoint"))), "0");
}

TEST_F(CardTest, EnteringStopsAllSoundAndLayersAreInOrder) {
  // One endless sound and one short one on different channels, so stopping the music alone would
  // not pass.
  pf::audio::play(pf::audio::loadSound("Sound/global/themeMusic.mp3"), {.channel = 1, .loops = -1});
  pf::audio::play(pf::audio::loadSound("Sound/global/blop.mp3"), {.channel = 5});
  StageIntro& c = open(2);
  EXPECT_FALSE(pf::audio::isChannelActive(1));
  EXPECT_FALSE(pf::audio::isChannelActive(5));

  const pf::Group& v = *c.view;
  auto z = [](const char* name) { return hl::zIndex(*hl::findByName(name)); };
  // Before its first use the help lies at the very bottom, under the backdrop. Opening it brings
  // it to the front.
  EXPECT_EQ(z("helpOverlay"), 0);
  std::vector<int> order = {z("modalBackdrop"), z("bg"),        z("bgStage"),  z("intro"),    z("finger"),
                            z("bestPoint"),     z("bgFriend"),  z("topThree"), z("btnHelp"), z("btnHome"),
                            z("btnPlay")};
  // This is about relative order: other objects may lie between two neighbours of the list.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
  EXPECT_EQ(z("btnPlay"), static_cast<int>(v.numChildren()) - 1);
  EXPECT_FLOAT_EQ(hl::findByName("btnHelp")->x, 225);
  EXPECT_FLOAT_EQ(hl::findByName("btnHome")->y, G.H - 30);
}

// The help button lies on the stage picture: its tap must not also open the help from the picture.
TEST_F(CardTest, HelpButtonOpensHelpOnceAfterItsSpring) {
  StageIntro& c = open(3);
  hl::tapObject(hl::findByName("btnHelp"));
  // The button acts after its spring, so right after the tap there is neither help nor click.
  // After 13 frames there is exactly one click; a second would mean that the picture below
  // answered as well.
  EXPECT_FALSE(helpShown(c));
  EXPECT_EQ(clicks(), 0);
  hl::step(13);
  EXPECT_TRUE(helpShown(c));
  EXPECT_EQ(clicks(), 1);
}

TEST_F(CardTest, ShownHelpTakesEveryTapThenTheCardAnswersAgain) {
  StageIntro& c = open(6);
  hl::tapObject(hl::findByName("intro"));
  // Unlike the button, the picture opens the help at once, with no frames stepped in between.
  ASSERT_TRUE(helpShown(c));
  EXPECT_EQ(clicks(), 1);

  // A press on the play button only hides the help.
  press(hl::findByName("btnPlay"));
  // The overlay takes the press for itself, so the scene stays and no click is added.
  EXPECT_EQ(c.helpOverlay()->alpha, 0.0f);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), cardName(6));
  EXPECT_EQ(clicks(), 1);

  // Hidden, it stays on top but takes nothing: the next press starts the stage.
  EXPECT_EQ(hl::zIndex(*c.helpOverlay()), static_cast<int>(c.view->numChildren()) - 1);
  hl::step(15);
  press(hl::findByName("btnPlay"));
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(pf::scene::getCurrentSceneName(), playName(6));
}

TEST_F(CardTest, SoundOffKeepsEveryClickSilent) {
  // The setting must silence the clicks of the picture, the help button and the home button, while
  // what they do still works.
  G.configs.sound = false;
  StageIntro& c = open(9);
  hl::tapObject(hl::findByName("intro"));
  ASSERT_TRUE(helpShown(c));
  hl::tapAt(10, 10);  // hides it
  hl::step(15);
  press(hl::findByName("btnHelp"));
  ASSERT_TRUE(helpShown(c));
  hl::tapAt(10, 10);
  hl::step(15);
  press(hl::findByName("btnHome"));
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(clicks(), 0);
}

// Stage 10 has no stage picture: its frame opens the help, so a tap on the best value does; elsewhere
// that place does nothing.
TEST_F(CardTest, TapOnBestValueOpensHelpOnlyInStage10) {
  for (int stage : {10, 1}) {
    StageIntro& c = open(stage);
    hl::step();
    // This is the middle of the best value, the point on which its digits are centred.
    hl::tapAt(156.5f, G.Y + 15);
    EXPECT_EQ(helpShown(c), stage == 10) << stage;
    // The card is left first and then purged, so nothing of this stage is around when the next one
    // opens.
    pf::scene::gotoScene("Home.Home");
    pf::scene::purgeScene(cardName(stage));
  }
}

TEST_F(CardTest, StagePairsAndDogHaveTheirPictures) {
  open(5);
  EXPECT_FALSE(hl::findByName("intro"));
  // Both pictures of the pair exist from the start, with the second hidden by alpha.
  EXPECT_EQ(hl::findByName("intro1")->alpha, 1.0f);
  EXPECT_EQ(hl::findByName("intro2")->alpha, 0.0f);
  EXPECT_TRUE(hl::findByFile("Images/Stage5/intro2.png"));

  pf::scene::gotoScene("Home.Home");
  open(10);
  auto lie = hl::findByName("dogLie"), sit = hl::findByName("dogSit"), stand = hl::findByName("dogStand");
  ASSERT_TRUE(lie && sit && stand);
  EXPECT_FLOAT_EQ(lie->x, 160);
  EXPECT_FLOAT_EQ(lie->y, G.Y - 140);
  EXPECT_FLOAT_EQ(sit->x, 160);
  EXPECT_FLOAT_EQ(stand->y, G.Y - 140);
  // The sitting and standing dogs are already loaded but hidden.
  EXPECT_EQ(sit->alpha, 0.0f);
  EXPECT_EQ(stand->alpha, 0.0f);
  EXPECT_EQ(static_cast<pf::Image&>(*hl::findByName("btn")).file, "Images/Stage10/2.png");
  EXPECT_FALSE(hl::findByName("intro"));
}

TEST_F(CardTest, LeavingAndReturningShowsTheNewBest) {
  open(12);
  // This first visit draws a 0. If the card were kept and not built again, the 0 would still be
  // there on return.
  EXPECT_EQ(digitsOf(static_cast<pf::Group&>(*hl::findByName("bestPoint"))), "0");
  hl::step(15);
  press(hl::findByName("btnPlay"));
  hl::step(10);
  ASSERT_EQ(pf::scene::getCurrentSceneName(), playName(12));
  EXPECT_FALSE(card(12).view);  // the play scene purged the card

  // Index 11 is stage 12. The new best is put in while the card does not exist, so the values seen
  // next come from building it afresh.
  G.results.LstState[11].Point = 412;
  G.results.LstState[11].Star = 4;
  G.topServer[11].Lst = {entry("me", 412, 4, 1)};
  pf::scene::gotoScene(cardName(12));
  EXPECT_EQ(digitsOf(static_cast<pf::Group&>(*hl::findByName("bestPoint"))), "412");
  EXPECT_EQ(childrenNamed(*card(12).view, "bestStar").size(), 4u);
  ASSERT_EQ(hl::findAllByName("topName").size(), 1u);
}
