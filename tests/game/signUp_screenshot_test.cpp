// Pictures of the sign-up form from a headless run: at rest, and with the name field open and typed in.
// MIRALUNE_TEST_OUTPUT keeps the pictures.
#include "game/kTextInput.hpp"
#include "game/signUp.hpp"
#include "platform/textfield.hpp"
#include "support/screenshots.hpp"
#include "support/startup.hpp"

namespace {

using testsupport::Picture;
using testsupport::Rgb;

// The colour of the picture at a content point (360 × 640 pixels for 320 × 569 units).
std::optional<Rgb> colourAt(const std::string& png, float cx, float cy) {
  Picture p = Picture::load(png);
  if (!p) return std::nullopt;
  int x = static_cast<int>(cx * p.width() / 320.f), y = static_cast<int>(cy * p.width() / 320.f);
  return p.pixel(x, y);
}

using startup::StartupTest;

TEST_F(StartupTest, SignUpFormRenders) {
  testsupport::TempDir shots;
  start();
  loading->signUp = [this] { loading->signUpForm->doSignUp(); };
  ASSERT_TRUE(pf::headless::runUntil([&] { return loading->signUpForm->form != nullptr; }, 300));
  pf::headless::step();
  auto* form = loading->signUpForm.get();

  const auto rest = testsupport::takeScreenshot(shots, "signup-form");
  ASSERT_TRUE(rest);
  // The name box is near white; the Facebook button is a blue square.
  auto box = colourAt(*rest, 200, 250);
  auto fb = colourAt(*rest, 140, 420);
  ASSERT_TRUE(box && fb);
  EXPECT_GT(box->r + box->g + box->b, 3 * 230);
  EXPECT_GT(fb->b, fb->r + 40);

  pf::headless::tapObject(form->boxTen->background);
  pf::headless::step(2);
  ASSERT_TRUE(form->boxTen->textF);
  pf::textfield::typeText(form->boxTen->textF, "Mira");
  pf::headless::step(2);
  const auto typing = testsupport::takeScreenshot(shots, "signup-form-typing");
  ASSERT_TRUE(typing);
  auto field = colourAt(*typing, 230, 250);
  ASSERT_TRUE(field);
  EXPECT_GT(field->r + field->g + field->b, 3 * 230);
}

}  // namespace
