// Screenshots of three stage cards, rendered headless by the software renderer. MIRALUNE_TEST_OUTPUT
// keeps the pictures.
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
