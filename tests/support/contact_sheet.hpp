#pragma once
// A contact sheet: screenshots taken one after another, each checked to be a full picture with content,
// laid out at half size in rows and written as one PNG into $MIRALUNE_TEST_OUTPUT when that is set.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/png.hpp"
#include "platform/screenshot.hpp"
#include "testkit/scoped_env.hpp"

namespace testsupport {

class ContactSheet {
 public:
  // Renders the frame and keeps it for the sheet; a failed, empty or wrongly sized frame fails the test.
  void shoot(const std::string& what, int w, int h) {
    const std::string path = dir_.file("shot" + std::to_string(shots_.size()) + ".png");
    ASSERT_TRUE(pf::screenshot(path)) << what;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << what;
    Surface s(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(s) << what;
    EXPECT_EQ(s->w, w) << what;
    EXPECT_EQ(s->h, h) << what;
    EXPECT_GT(colours(s.get()), 50u) << what << " is an empty screen";
    shots_.push_back(std::move(s));
  }

  size_t size() const { return shots_.size(); }

  // Writes the shots, `cols` to a row, as <name>.png into $MIRALUNE_TEST_OUTPUT; nothing when it is unset.
  void write(const std::string& name, int cols) const {
    const char* keep = std::getenv("MIRALUNE_TEST_OUTPUT");
    if (!keep || !*keep || shots_.empty()) return;
    const int gap = 6, cw = shots_.front()->w / 2, ch = shots_.front()->h / 2;
    const int rows = (static_cast<int>(shots_.size()) + cols - 1) / cols;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, gap + cols * (cw + gap), gap + rows * (ch + gap), 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(sheet);
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 32, 32, 40, 255));
    for (size_t i = 0; i < shots_.size(); ++i) {
      SDL_Rect to{gap + static_cast<int>(i) % cols * (cw + gap), gap + static_cast<int>(i) / cols * (ch + gap), cw, ch};
      SDL_BlitScaled(shots_[i].get(), nullptr, sheet.get(), &to);
    }
    auto png = pf::png::encode(sheet.get());
    ASSERT_TRUE(png);
    std::filesystem::create_directories(keep);
    EXPECT_TRUE(pf::files::writeFileAtomic(std::string(keep) + "/" + name + ".png", *png)) << name;
  }

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  using Surface = std::unique_ptr<SDL_Surface, Free>;

  // Distinct colours over a 4-pixel grid.
  static size_t colours(SDL_Surface* s) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < s->h; y += 4)
      for (int x = 0; x < s->w; x += 4) seen.push_back(*reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4));
    std::sort(seen.begin(), seen.end());
    return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
  }

  TempDir dir_;
  std::vector<Surface> shots_;
};

}  // namespace testsupport
