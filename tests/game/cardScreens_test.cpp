// Screenshots of three stage cards and of the fade from a card to its stage, rendered headless by the
// software renderer. MIRALUNE_TEST_OUTPUT keeps the pictures.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "support/card_fixture.hpp"
#include "support/screenshots.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

class CardScreens : public CardTest {
 protected:
  // Renders the frame, keeps it when asked, and checks it is a full picture with content: pictures,
  // digits and the strip, not an empty screen.
  void shoot(const std::string& name) {
    testsupport::checkScreenshot(name, rt->options().pixelWidth, rt->options().pixelHeight);
  }
};

TopEntry entry(const std::string& name, double point, int star, int isMe) {
  TopEntry e;
  e.UserName = name;
  e.Point = point;
  e.Star = star;
  e.IsMe = isMe;
  return e;
}

}  // namespace

TEST_F(CardScreens, Stage1WithBestAndTopThree) {
  G.results.LstState[0].Point = 37;
  G.results.LstState[0].Star = 3;
  G.topServer[0].Lst = {entry("Alexandria", 40, 5, 0), entry("me", 37, 3, 1), entry("Bao", 30, 2, 0)};
  open(1);
  hl::step(5);
  shoot("card1");
}

TEST_F(CardScreens, Stage5MidDemonstrationAfterTheSwap) {
  G.results.LstState[4].Point = 712;
  G.results.LstState[4].Star = 4;
  open(5);
  runToMs(2000);
  shoot("card5");
}

TEST_F(CardScreens, Stage10HelpInVietnamese) {
  G.configs.language = "vn";
  G.topServer[9].Lst = {entry("Hồng Ánh", 1010, 3, 1)};
  open(10);
  hl::step(15);
  hl::tapObject(hl::findByName("bgStage"));
  hl::step(12);
  shoot("card10help");
}

// The fade from a card to its stage shows each half-faded view as the picture it makes, darkened: the
// card's help texts beneath its friends panel stay covered. Each faded frame is set against the same
// frame drawn at full alpha, scaled by the fade.
TEST_F(CardScreens, FadeToTheStageShowsNothingTheCardCovers) {
  open(1);
  hl::step(5);
  hl::tapObject(hl::findByName("btnPlay"));
  for (int i = 0; i < 30 && !pf::scene::isChanging(); ++i) hl::step();
  ASSERT_TRUE(pf::scene::isChanging());
  int halves[2] = {0, 0};
  for (int frame = 1; pf::scene::isChanging(); ++frame) {
    hl::step();
    if (!pf::scene::isChanging()) break;
    const bool second = !pf::scene::get(cardName(1))->view->isVisible;
    auto& view = pf::scene::get(second ? playName(1) : cardName(1))->view;
    const float level = view->alpha;
    if (level <= 0 || level >= 1) continue;
    SCOPED_TRACE("frame " + std::to_string(frame) + " of the fade, at " + std::to_string(level));
    ++halves[second];
    const std::string name = "fade1_" + std::to_string(frame);
    testsupport::TempDir dir;
    const testsupport::Picture faded = testsupport::shootPicture(dir, name);
    view->alpha = 1;
    const testsupport::Picture full = testsupport::shootPicture(dir, name + "_full");
    view->alpha = level;
    ASSERT_TRUE(faded && full);
    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < full.height(); ++y)
      for (int x = 0; x < full.width(); ++x) {
        const testsupport::Rgb f = faded.at(x, y), w = full.at(x, y);
        const int off = std::max({std::abs(f.r - int(std::lround(w.r * level))),
                                  std::abs(f.g - int(std::lround(w.g * level))),
                                  std::abs(f.b - int(std::lround(w.b * level)))});
        if (off > worst) std::tie(worst, worstX, worstY) = std::tuple{off, x, y};
      }
    EXPECT_LE(worst, 3) << "at (" << worstX << ", " << worstY << ")";
  }
  EXPECT_GT(halves[0], 0) << "the card half-faded";
  EXPECT_GT(halves[1], 0) << "the stage half-faded";
  EXPECT_EQ(pf::scene::getCurrentSceneName(), playName(1));
}
