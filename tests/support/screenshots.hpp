#pragma once
// Screenshots in tests: the frame rendered into a test's folder (and copied into $MIRALUNE_TEST_OUTPUT
// when that is set, to look at), and PNGs loaded back as RGBA pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/screenshot.hpp"
#include "testkit/scoped_env.hpp"

namespace testsupport {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A picture loaded as RGBA32; empty when the file could not be read.
class Picture {
 public:
  static Picture load(const std::string& path) {
    Picture p;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      p.s_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
      SDL_FreeSurface(loaded);
    }
    return p;
  }

  explicit operator bool() const { return s_ != nullptr; }
  int width() const { return s_ ? s_->w : 0; }
  int height() const { return s_ ? s_->h : 0; }
  bool contains(int x, int y) const { return s_ && x >= 0 && y >= 0 && x < s_->w && y < s_->h; }

  // The colour at a pixel inside the picture.
  Rgb at(int x, int y) const {
    const uint8_t* p = row(y) + x * 4;
    return {p[0], p[1], p[2]};
  }
  std::optional<Rgb> pixel(int x, int y) const {
    if (!contains(x, y)) return std::nullopt;
    return at(x, y);
  }

  // Distinct RGBA values over every step-th pixel of every step-th row.
  size_t distinctColours(int step = 4) const {
    std::set<uint32_t> colours;
    for (int y = 0; y < height(); y += step)
      for (int x = 0; x < width(); x += step) {
        const uint8_t* p = row(y) + x * 4;
        colours.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
      }
    return colours.size();
  }

 private:
  const uint8_t* row(int y) const { return static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch; }
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, Free> s_;
};

// Renders the frame into dir/<name>.png and keeps a copy in $MIRALUNE_TEST_OUTPUT when that is set.
// The path of the picture, or nothing when none was written.
inline std::optional<std::string> takeScreenshot(const TempDir& dir, const std::string& name) {
  std::string path = dir.file(name + ".png");
  if (!pf::screenshot(path) || !std::filesystem::exists(path)) return std::nullopt;
  if (const char* keep = std::getenv("MIRALUNE_TEST_OUTPUT"); keep && *keep) {
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(path, std::string(keep) + "/" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  return path;
}

// The frame rendered, kept when asked, and loaded; empty when any step fails.
inline Picture shootPicture(const TempDir& dir, const std::string& name) {
  auto path = takeScreenshot(dir, name);
  return path ? Picture::load(*path) : Picture{};
}

// Renders the frame, keeps it when asked, and checks it is a full w × h picture with content (more than
// minColours colours over a 4-pixel grid, not an empty screen).
inline void checkScreenshot(const std::string& name, int w, int h, size_t minColours = 50) {
  TempDir dir;
  auto path = takeScreenshot(dir, name);
  ASSERT_TRUE(path) << name;
  Picture p = Picture::load(*path);
  ASSERT_TRUE(p) << name;
  EXPECT_EQ(p.width(), w) << name;
  EXPECT_EQ(p.height(), h) << name;
  EXPECT_GT(p.distinctColours(4), minColours) << name;
}

}  // namespace testsupport
