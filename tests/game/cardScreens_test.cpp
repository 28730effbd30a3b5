// Screenshots of three stage cards, rendered headless by the software renderer. MIRALUNE_TEST_OUTPUT
// keeps the pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/screenshot.hpp"
#include "support/card_fixture.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

class CardScreens : public CardTest {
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
      for (int x = 0; x < s->w; x += 4)
        colours.insert(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4));
    EXPECT_GT(colours.size(), 50u);  // pictures, digits and the strip, not an empty screen
    SDL_FreeSurface(s);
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
