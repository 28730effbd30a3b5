// Screenshots of the three popups over a play scene, rendered headless by the software renderer.
// MIRALUNE_TEST_OUTPUT keeps the pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/screenshot.hpp"
#include "support/popup_harness.hpp"

using namespace game;
using popuptest::PopupTest;
namespace hl = pf::headless;

class PopupScreens : public PopupTest {
 protected:
  // Renders the frame, keeps it when asked, and checks it is a full picture with content.
  void shoot(const std::string& name) {
    testsupport::TempDir dir;
    std::string path = dir.file(name + ".png");
    ASSERT_TRUE(pf::screenshot(path));
    if (const char* keep = std::getenv("MIRALUNE_TEST_OUTPUT")) {
      std::filesystem::create_directories(keep);
      std::filesystem::copy_file(path, std::string(keep) + "/" + name + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, rt->options().pixelWidth);
    EXPECT_EQ(s->h, rt->options().pixelHeight);
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 4)
      for (int x = 0; x < s->w; x += 4) colours.insert(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4));
    EXPECT_GT(colours.size(), 50u);  // pictures, texts and the strip, not an empty screen
    SDL_FreeSurface(s);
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
