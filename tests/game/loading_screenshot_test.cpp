// Pictures of the logo and of the loading screen from a headless run.
#include "support/startup.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "platform/screenshot.hpp"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The colour of the picture at a pixel.
std::optional<Rgb> pixelAt(const std::string& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  std::optional<Rgb> out;
  if (x < s->w && y < s->h) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    out = Rgb{p[0], p[1], p[2]};
  }
  SDL_FreeSurface(s);
  return out;
}

// Screenshots go to $MIRALUNE_SCREENSHOTS when set (to look at them), else to the test's folder.
std::string shotPath(const testsupport::TempDir& dir, const std::string& name) {
  if (const char* d = std::getenv("MIRALUNE_SCREENSHOTS"); d && *d) return std::string(d) + "/" + name;
  return dir.file(name);
}

using startup::StartupTest;

TEST_F(StartupTest, LogoAndLoadingScreenRender) {
  testsupport::TempDir shots;
  start();
  pf::headless::step(20);  // the fade-in of the scene is over; the logo is up
  const std::string logo = shotPath(shots, "loading-logo.png");
  ASSERT_TRUE(pf::screenshot(logo));
  pf::headless::step(30);  // 1.6 s passed: the loading screen
  const std::string screen = shotPath(shots, "loading-screen.png");
  ASSERT_TRUE(pf::screenshot(screen));

  // The logo is drawn on white; the loading screen's background is not white.
  auto a = pixelAt(logo, 3, 3);
  auto b = pixelAt(screen, 3, 3);
  ASSERT_TRUE(a && b);
  EXPECT_GT(a->r + a->g + a->b, 3 * 235);
  EXPECT_LT(b->r + b->g + b->b, 3 * 235);
}

}  // namespace
