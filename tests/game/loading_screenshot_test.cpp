// Pictures of the logo and of the loading screen from a headless run. MIRALUNE_TEST_OUTPUT keeps the
// pictures.
#include "support/screenshots.hpp"
#include "support/startup.hpp"

namespace {

using startup::StartupTest;
using testsupport::Picture;

TEST_F(StartupTest, LogoAndLoadingScreenRender) {
  testsupport::TempDir shots;
  start();
  pf::headless::step(20);  // the fade-in of the scene is over; the logo is up
  const auto logo = testsupport::takeScreenshot(shots, "loading-logo");
  ASSERT_TRUE(logo);
  pf::headless::step(30);  // 1.6 s passed: the loading screen
  const auto screen = testsupport::takeScreenshot(shots, "loading-screen");
  ASSERT_TRUE(screen);

  // The logo is drawn on white; the loading screen's background is not white.
  auto a = Picture::load(*logo).pixel(3, 3);
  auto b = Picture::load(*screen).pixel(3, 3);
  ASSERT_TRUE(a && b);
  EXPECT_GT(a->r + a->g + a->b, 3 * 235);
  EXPECT_LT(b->r + b->g + b->b, 3 * 235);
}

}  // namespace
