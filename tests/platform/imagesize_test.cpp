// Picture sizes read from file headers, without decoding the pixels.
#include "platform/imagesize.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

namespace {

class ImageSize : public HeadlessTest {
 protected:
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
  }
  SDL_Surface* surface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    return s;
  }
  testsupport::TempDir dir;
  testsupport::ScopedEnv assets{"MIRALUNE_ASSETS", dir.path()};
};

std::string le16(int v) { return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }
std::string be16(int v) { return {static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)}; }

TEST_F(ImageSize, HeadersOfEachFormatGiveTheSizeAndOthersNothing) {
  SDL_Surface* s = surface(37, 21);
  ASSERT_EQ(IMG_SavePNG(s, dir.file("a.png").c_str()), 0);
  ASSERT_EQ(IMG_SaveJPG(s, dir.file("a.jpg").c_str(), 80), 0);
  ASSERT_EQ(SDL_SaveBMP(s, dir.file("a.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  write("a.gif", "GIF89a" + le16(300) + le16(7) + std::string(20, '\0'));
  // A JPEG whose frame header comes after an application segment and a table.
  write("b.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + be16(6) + "JFIF" + std::string("\xFF\xDB", 2) + be16(3) + "q" +
                     std::string("\xFF\xC2", 2) + be16(11) + "\x08" + be16(4000) + be16(6000) + "\x03" +
                     std::string(20, '\0'));
  // Only a PNG's header, claiming a huge picture: read, never decoded.
  write("huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string("\0\0\x4e\x20\0\0\x4e\x20", 8) +
                        std::string(64, 'x'));
  write("text.png", "not a picture at all, only words");
  write("short.png", std::string("\x89PNG", 4));
  write("zero.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(8, '\0') + std::string(8, 'x'));

  struct Case {
    const char* file;
    std::optional<pf::Point> size;
  };
  for (const Case& c : {Case{"a.png", pf::Point{37, 21}}, Case{"a.jpg", pf::Point{37, 21}},
                        Case{"a.bmp", pf::Point{37, 21}}, Case{"a.gif", pf::Point{300, 7}},
                        Case{"b.jpg", pf::Point{6000, 4000}}, Case{"huge.png", pf::Point{20000, 20000}},
                        Case{"text.png", std::nullopt}, Case{"short.png", std::nullopt},
                        Case{"zero.png", std::nullopt}, Case{"missing.png", std::nullopt}}) {
    auto got = pf::display::headerSize(c.file);
    ASSERT_EQ(got.has_value(), c.size.has_value()) << c.file;
    if (got) {
      EXPECT_EQ(got->x, c.size->x) << c.file;
      EXPECT_EQ(got->y, c.size->y) << c.file;
    }
  }
  EXPECT_EQ(pf::display::naturalSize("huge.png")->x, 20000) << "the natural size comes from the header too";
}

}  // namespace
