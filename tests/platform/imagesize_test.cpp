// Picture sizes read from file headers, without decoding the pixels.
#include "platform/imagesize.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/log.hpp"
#include "platform/screenshot.hpp"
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
std::string le32(int64_t v) { return le16(int(v & 0xffff)) + le16(int((v >> 16) & 0xffff)); }

// A GIF image block: its descriptor (no colour table of its own), code size 2 and a few pixels of data.
std::string image(int w, int h) { return "," + le16(0) + le16(0) + le16(w) + le16(h) + std::string("\0\x02\x02\x44\x01\0", 6); }
// A GIF of the logical screen w × h with a two-colour table, the blocks given, and the trailer.
std::string gif(int w, int h, const std::vector<std::string>& blocks) {
  std::string b = "GIF89a" + le16(w) + le16(h) + std::string("\x80\0\0\0\0\0\xff\xff\xff", 9);
  for (const auto& block : blocks) b += block;
  return b + ";";
}

TEST_F(ImageSize, HeadersOfEachFormatGiveTheSizeAndOthersNothing) {
  SDL_Surface* s = surface(37, 21);
  ASSERT_EQ(IMG_SavePNG(s, dir.file("a.png").c_str()), 0);
  ASSERT_EQ(IMG_SaveJPG(s, dir.file("a.jpg").c_str(), 80), 0);
  ASSERT_EQ(SDL_SaveBMP(s, dir.file("a.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  write("a.gif", gif(300, 7, {image(300, 7)}));
  // A JPEG whose frame header comes after an application segment and a table.
  write("b.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + be16(6) + "JFIF" + std::string("\xFF\xDB", 2) + be16(3) + "q" +
                     std::string("\xFF\xC2", 2) + be16(17) + "\x08" + be16(4000) + be16(6000) + "\x03" +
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

namespace {

// Pictures downloaded at run time whose first bytes tell less than the decoder would make of them, or
// whose headers are cut short: each is refused, with its real size, and never reaches a decoder.
class DownloadedPictures : public ImageSize {
 protected:
  std::string encoded(int w, int h, const std::string& ext) {
    SDL_Surface* s = surface(w, h);
    const std::string path = dir.file("encoded." + ext);
    const int rc = ext == "png" ? IMG_SavePNG(s, path.c_str())
                   : ext == "jpg" ? IMG_SaveJPG(s, path.c_str(), 80)
                                  : SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << ext;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writeTemp(const std::string& name, const std::string& bytes) {
    std::ofstream(temp.file(name), std::ios::binary) << bytes;
  }
  testsupport::TempDir temp;
  testsupport::ScopedEnv tempEnv{"MIRALUNE_TEMP", temp.path()};
};

TEST_F(DownloadedPictures, HeadersThatTellLessThanThePictureAreRefusedUndecoded) {
  const std::string jpg = encoded(600, 600, "jpg");
  const std::string bmp = encoded(600, 1, "bmp");
  const std::string png = encoded(600, 600, "png");
  // A comment holding what looks like a small frame header, before the real one.
  const std::string fakeFrame = std::string("\xFF\xC0", 2) + be16(17) + "\x08" + be16(16) + be16(16) + "\x03";
  const std::string commented = jpg.substr(0, 2) + std::string("\xFF\xFE", 2) + be16(2 + static_cast<int>(fakeFrame.size())) + fakeFrame + jpg.substr(2);
  // Bytes between segments that the decoder passes over, shaped as a small frame header.
  const std::string strayed = jpg.substr(0, 2) + fakeFrame.substr(1) + jpg.substr(2);
  const size_t frameAt = jpg.find(std::string("\xFF\xC0", 2));
  ASSERT_NE(frameAt, std::string::npos);
  std::string topDown = bmp;
  topDown.replace(18, 8, le32(1) + le32(-600));  // one column of 600 rows, stored top down
  const std::string core = "BM" + le32(26 + 600 * 3) + le32(0) + le32(26) + le32(12) + le16(600) + le16(1) + le16(1) +
                           le16(24) + std::string(600 * 3, '\x7f');

  struct Case {
    const char* file;
    std::string bytes;
    const char* why;   // the reason in the refusal
    int decodedWidth;  // what the decoder makes of it, where it decodes it; 0: not checked
  };
  const std::vector<Case> cases = {
      {"screen.gif", gif(4, 4, {image(600, 600)}), "600 x 600 pixels", 600},
      {"later.gif", gif(4, 4, {std::string("!\xF9\x04\x01\0\0\0\0", 9), image(1, 1), image(600, 2)}), "600 x 4 pixels",
       0},
      {"stray.gif", gif(4, 4, {"x", image(700, 3)}), "700 x 4 pixels", 700},
      {"screenonly.gif", gif(4, 4, {}), "readable header", 0},
      {"cutdescriptor.gif", gif(4, 4, {image(2, 2).substr(0, 6)}), "readable header", 0},
      {"bigcode.gif", gif(4, 4, {image(600, 600).substr(0, 10) + "\x0d\x02\x44\x01"}), "readable header", 0},
      {"commented.jpg", commented, "600 x 600 pixels", 600},
      {"strayed.jpg", strayed, "600 x 600 pixels", 0},
      {"cutframe.jpg", jpg.substr(0, frameAt + 7), "readable header", 0},
      {"big.png", png, "600 x 600 pixels", 600},
      {"cutheader.png", png.substr(0, 20), "readable header", 0},
      {"longheader.png", png.substr(0, 11) + "\x0e" + png.substr(12), "readable header", 0},
      {"topdown.bmp", topDown, "1 x 600 pixels", 1},
      {"core.bmp", core, "600 x 1 pixels", 600},
      {"cut.bmp", bmp.substr(0, 30), "readable header", 0},
      {"tallest.bmp", bmp.substr(0, 22) + le32(INT32_MIN) + bmp.substr(26), "readable header", 0},
  };
  pf::setLogCapture(true);
  for (const Case& c : cases) {
    writeTemp(c.file, c.bytes);
    if (c.decodedWidth) {
      SDL_Surface* s = IMG_Load(temp.file(c.file).c_str());
      ASSERT_TRUE(s) << c.file << ": the fixture is a picture the decoder takes";
      EXPECT_EQ(s->w, c.decodedWidth) << c.file;
      SDL_FreeSurface(s);
    }
    std::string why;
    EXPECT_FALSE(pf::display::admittedSize(c.file, pf::files::Base::Temporary, &why)) << c.file;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
    if (why.find("readable header") != std::string::npos) {
      EXPECT_FALSE(pf::display::naturalSize(c.file, pf::files::Base::Temporary)) << c.file << " is decoded for its size";
    }
    pf::display::newImage(nullptr, c.file, 20, 20)->base = pf::files::Base::Temporary;
  }
  // The renderer refuses them too, each with one line, and draws placeholders.
  ASSERT_TRUE(pf::screenshot(dir.file("shot.png")));
  ASSERT_TRUE(pf::screenshot(dir.file("shot.png")));
  auto log = pf::capturedLog();
  pf::setLogCapture(false);
  for (const Case& c : cases) {
    const std::string start = std::string("display: picture ") + c.file + ": ";
    auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    ASSERT_NE(line, log.end()) << c.file;
    EXPECT_NE(line->find(c.why), std::string::npos) << *line;
    EXPECT_NE(line->find(", not decoded; drawn as a placeholder"), std::string::npos) << *line;
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }), 1);
  }

  // The same kinds within the bound are admitted at their size and drawn.
  writeTemp("small.gif", gif(4, 4, {std::string("!\xFE\x0b,\0\0\0\0\xff\xff\xff\xff\0\0", 15), image(3, 2)}));
  writeTemp("small.jpg", encoded(40, 30, "jpg"));
  writeTemp("small.bmp", encoded(40, 30, "bmp"));
  EXPECT_EQ(pf::display::admittedSize("small.gif", pf::files::Base::Temporary)->x, 4)
      << "a comment shaped as an image is passed over";
  EXPECT_EQ(pf::display::admittedSize("small.jpg", pf::files::Base::Temporary)->x, 40);
  EXPECT_EQ(pf::display::admittedSize("small.bmp", pf::files::Base::Temporary)->y, 30);
}

}  // namespace
