// Pictures of the sign-up form from a headless run: at rest, and with the name field open and typed in.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "game/kTextInput.hpp"
#include "game/signUp.hpp"
#include "platform/screenshot.hpp"
#include "platform/textfield.hpp"
#include "support/startup.hpp"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The colour of the picture at a content point (360 × 640 pixels for 320 × 569 units).
std::optional<Rgb> colourAt(const std::string& png, float cx, float cy) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  int x = static_cast<int>(cx * s->w / 320.f), y = static_cast<int>(cy * s->w / 320.f);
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

TEST_F(StartupTest, SignUpFormRenders) {
  testsupport::TempDir shots;
  start();
  loading->signUp = [this] { loading->signUpForm->doSignUp(); };
  ASSERT_TRUE(pf::headless::runUntil([&] { return loading->signUpForm->form != nullptr; }, 300));
  pf::headless::step();
  auto* form = loading->signUpForm.get();

  const std::string rest = shotPath(shots, "signup-form.png");
  ASSERT_TRUE(pf::screenshot(rest));
  // The name box is near white; the Facebook button is a blue square.
  auto box = colourAt(rest, 200, 250);
  auto fb = colourAt(rest, 140, 420);
  ASSERT_TRUE(box && fb);
  EXPECT_GT(box->r + box->g + box->b, 3 * 230);
  EXPECT_GT(fb->b, fb->r + 40);

  pf::headless::tapObject(form->boxTen->background);
  pf::headless::step(2);
  ASSERT_TRUE(form->boxTen->textF);
  pf::textfield::typeText(form->boxTen->textF, "Mira");
  pf::headless::step(2);
  const std::string typing = shotPath(shots, "signup-form-typing.png");
  ASSERT_TRUE(pf::screenshot(typing));
  auto field = colourAt(typing, 230, 250);
  ASSERT_TRUE(field);
  EXPECT_GT(field->r + field->g + field->b, 3 * 230);
}

}  // namespace
