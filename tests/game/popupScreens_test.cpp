// Screenshots of the three popups over a play scene, rendered headless by the software renderer.
// MIRALUNE_TEST_OUTPUT keeps the pictures.
#include <algorithm>

#include "support/popup_harness.hpp"
#include "support/screenshots.hpp"

using namespace game;
using popuptest::PopupTest;
namespace hl = pf::headless;

class PopupScreens : public PopupTest {
 protected:
  // Renders the frame, keeps it when asked, and checks it is a full picture with content: pictures,
  // texts and the strip, not an empty screen.
  void shoot(const std::string& name) {
    testsupport::checkScreenshot(name, rt->options().pixelWidth, rt->options().pixelHeight);
  }
};

TEST_F(PopupScreens, WinPopupWithItsStarsAndTopThree) {
  common::save("topServer", [] {
    TopServer t = emptyTopServer();
    t[2].Lst = {TopEntry{"Alexandria", 50, 5, 0, Json::object()}, TopEntry{"Bao", 40, 3, 0, Json::object()}};
    return topServerToJson(t);
  }());
  auto g = play->openWin(3, 45, 3, {20, 22, 24, 26, 28});
  hl::runUntil([&] { return find(g, "btnHome")->isVisible && countNamed(g, "winTopThree") == 1; }, 200);
  hl::step(30);
  shoot("popupWin");

  // Each won star reads as a filled star over its slot; the others stay empty.
  testsupport::TempDir dir;
  auto pic = testsupport::shootPicture(dir, "popupWinStars");
  ASSERT_TRUE(pic);
  const float scale = static_cast<float>(rt->options().pixelWidth) / 320.f;
  auto slots = hl::findAllByName("noStar");
  ASSERT_EQ(slots.size(), 5u);
  std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
  for (size_t k = 0; k < slots.size(); ++k) {
    auto b = slots[k]->contentBounds();
    ASSERT_TRUE(b);
    const float cx = (b->xMin + b->xMax) / 2, cy = (b->yMin + b->yMax) / 2 - 3;  // above the label
    testsupport::Rgb c = pic.at(static_cast<int>(cx * scale), static_cast<int>(cy * scale));
    const bool filled = c.r > 200 && c.g > 80 && c.b < 120;  // the won star's orange, not the empty slot's grey
    EXPECT_EQ(filled, k < 3) << "slot " << k + 1 << ": " << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(PopupScreens, FailPopupAfterTheSmile) {
  play->openFail(0, 4);
  hl::step(60);
  shoot("popupFail");
}

TEST_F(PopupScreens, PausePopupDroppedIn) {
  play->openPause();
  hl::step(30);
  shoot("popupPause");
}
