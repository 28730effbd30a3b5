#include "platform/sdl/pngtexture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/log.hpp"
#include "platform/sdl/renderer.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

using namespace pf;

namespace {

constexpr int kW = 23, kH = 11;  // three frames of 23/3 pixels; columns 6-8 and 14-16 are clear

enum class Trns { None, Colour, OneClearEntry, Alphas, TwoClearEntries, AllOpaque };
struct Kind {
  const char* name;
  int type, depth;
  bool interlaced;
  Trns trns;
  bool inPlace;  // decoded straight into its texture (otherwise left to the usual load)
};

const Kind kKinds[] = {
    {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, Trns::None, true},
    {"rgb", PNG_COLOR_TYPE_RGB, 8, false, Trns::None, true},
    {"rgb_transparent_colour", PNG_COLOR_TYPE_RGB, 8, false, Trns::Colour, true},
    {"palette_one_clear_entry", PNG_COLOR_TYPE_PALETTE, 8, false, Trns::OneClearEntry, true},
    {"palette_alphas", PNG_COLOR_TYPE_PALETTE, 8, false, Trns::Alphas, true},
    {"palette_two_clear_entries", PNG_COLOR_TYPE_PALETTE, 4, false, Trns::TwoClearEntries, true},
    {"palette_all_opaque_trns", PNG_COLOR_TYPE_PALETTE, 4, false, Trns::AllOpaque, true},
    {"palette_2bit", PNG_COLOR_TYPE_PALETTE, 2, false, Trns::None, true},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false, Trns::None, true},
    {"grey_1bit", PNG_COLOR_TYPE_GRAY, 1, false, Trns::None, true},
    {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, Trns::None, true},
    {"rgba_16bit", PNG_COLOR_TYPE_RGBA, 16, false, Trns::None, true},
    {"rgb_16bit", PNG_COLOR_TYPE_RGB, 16, false, Trns::None, true},
    {"grey_16bit", PNG_COLOR_TYPE_GRAY, 16, false, Trns::None, true},
    {"grey_alpha_16bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, Trns::None, true},
    {"rgba_interlaced", PNG_COLOR_TYPE_RGBA, 8, true, Trns::None, true},
    {"palette_interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, Trns::Alphas, true},
    {"grey_transparent_colour", PNG_COLOR_TYPE_GRAY, 8, false, Trns::Colour, false},
    {"rgb_16bit_transparent_colour", PNG_COLOR_TYPE_RGB, 16, false, Trns::Colour, false},
};

bool clearColumn(int x) { return (x >= 6 && x <= 8) || (x >= 14 && x <= 16); }

// Sample c of pixel (x, y) at 8 bits; the low byte of a 16-bit sample varies on its own, so cutting
// and rounding to 8 bits differ.
unsigned level(int x, int y, int c) { return unsigned(x * 37 + y * 71 + c * 101 + x * y * 13) & 255; }
unsigned lowByte(int x, int y, int c) { return unsigned(x * 53 + y * 31 + c * 17 + 128) & 255; }
const unsigned kKey[3] = {10, 20, 30};  // the transparent colour, in the clear columns

// Writes the kind's picture with libpng: false when libpng refuses.
bool writePng(const std::string& path, const Kind& k) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = k.type == PNG_COLOR_TYPE_RGBA ? 4 : k.type == PNG_COLOR_TYPE_RGB ? 3
                       : k.type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  const int entries = 1 << k.depth;
  std::vector<png_byte> row(size_t(kW) * size_t(channels) * 2);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kW, kH, k.depth, k.type, k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (k.type == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;
    for (int j = 0; j < entries; ++j) {
      palette.push_back({png_byte(j * 71), png_byte(255 - j * 13), png_byte(j * 29 + 5)});
      alpha.push_back(k.trns == Trns::Alphas ? png_byte(j * 97) : 255);
    }
    png_set_PLTE(png, info, palette.data(), entries);
    alpha[0] = k.trns == Trns::AllOpaque ? 255 : 0;
    if (k.trns == Trns::TwoClearEntries) alpha[1] = 0;
    const int n = k.trns == Trns::OneClearEntry ? 1 : k.trns == Trns::TwoClearEntries ? 3 : entries;
    if (k.trns != Trns::None) png_set_tRNS(png, info, alpha.data(), n, nullptr);
  } else if (k.trns == Trns::Colour) {
    const unsigned scale = k.depth == 16 ? 257 : 1;
    png_color_16 key{};
    key.red = png_uint_16(kKey[0] * scale);
    key.green = png_uint_16(kKey[1] * scale);
    key.blue = png_uint_16(kKey[2] * scale);
    key.gray = key.red;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < kH; ++y) {
      std::fill(row.begin(), row.end(), png_byte(0));
      for (int x = 0; x < kW; ++x)
        for (int c = 0; c < channels; ++c) {
          unsigned v = level(x, y, c), low = lowByte(x, y, c);
          const bool alphaChannel = (channels == 4 && c == 3) || (channels == 2 && c == 1);
          if (alphaChannel) v = clearColumn(x) ? 0 : (x + y) % 3 == 0 ? 255 : v;
          if (k.trns == Trns::Colour && clearColumn(x)) v = kKey[c], low = v;
          if (k.type == PNG_COLOR_TYPE_PALETTE)
            v = clearColumn(x) ? 0 : 1 + unsigned(x * 7 + y * 3) % unsigned(entries - 1);
          else if (k.depth < 8)
            v >>= 8 - k.depth;
          if (k.depth == 16) {
            row[(size_t(x) * channels + c) * 2] = png_byte(v);
            row[(size_t(x) * channels + c) * 2 + 1] = png_byte(low);
          } else if (k.depth == 8) {
            row[size_t(x) * channels + c] = png_byte(v);
          } else {
            const int bit = x * k.depth;
            row[size_t(bit / 8)] |= png_byte(v << (8 - k.depth - bit % 8));
          }
        }
      png_write_row(png, row.data());
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A software renderer drawing into a picture of its own.
struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::vector<Uint32> pixels() const {
    std::vector<Uint32> px(size_t(surface->w) * size_t(surface->h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), surface->w * 4);
    return px;
  }
  // The texture's own pixels: copied as they are to the top left corner of a cleared output.
  std::vector<Uint32> texels(SDL_Texture* tex) const {
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_Rect at{0, 0, w, h};
    SDL_RenderCopy(renderer, tex, nullptr, &at);
    std::vector<Uint32> px(size_t(w) * size_t(h));
    SDL_Rect part{0, 0, w, h};
    SDL_RenderReadPixels(renderer, &part, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    return px;
  }
};

size_t differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class PngTextureTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::create_directories(dir.file("Images"));
    ASSERT_NE(target.renderer, nullptr);
  }
  std::string write(const Kind& k) {
    const std::string path = dir.file(std::string("Images/") + k.name + ".png");
    EXPECT_TRUE(writePng(path, k));
    return path;
  }
  testsupport::TempDir dir;
  testsupport::ScopedEnv assets{"MIRALUNE_ASSETS", dir.path()};
  Target target;
};

}  // namespace

// Each kind gets the texture format and pixels IMG_Load and SDL_CreateTextureFromSurface give it, and
// a picture with an alpha channel of its own is seen whole before its texture is unlocked.
TEST_F(PngTextureTest, EveryKindDecodesToTheTextureTheUsualLoadMakes) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::string path = write(k);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Texture* usual = SDL_CreateTextureFromSurface(target.renderer, loaded);
    ASSERT_NE(usual, nullptr);
    bool scanned = false;
    SDL_Texture* ours = sdl::decodePngTexture(target.renderer, path, [&](SDL_Surface* s) {
      scanned = true;
      ASSERT_EQ(s->format->format, loaded->format->format);
      ASSERT_EQ(s->w, loaded->w);
      ASSERT_EQ(s->h, loaded->h);
      for (int y = 0; y < s->h; ++y)
        EXPECT_EQ(std::memcmp(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                              static_cast<Uint8*>(loaded->pixels) + y * loaded->pitch, size_t(s->w) * 4), 0)
            << "row " << y;
    });
    if (k.inPlace) {
      ASSERT_NE(ours, nullptr);
      Uint32 usualFormat = 0, ourFormat = 0;
      int access = -1;
      SDL_QueryTexture(usual, &usualFormat, nullptr, nullptr, nullptr);
      SDL_QueryTexture(ours, &ourFormat, &access, nullptr, nullptr);
      EXPECT_EQ(SDL_GetPixelFormatName(ourFormat), std::string(SDL_GetPixelFormatName(usualFormat)));
      EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
      EXPECT_EQ(differing(target.texels(ours), target.texels(usual)), 0u);
      EXPECT_EQ(scanned, loaded->format->Amask != 0);
    } else {
      EXPECT_EQ(ours, nullptr);
    }
    if (ours) SDL_DestroyTexture(ours);
    SDL_DestroyTexture(usual);
    SDL_FreeSurface(loaded);
  }
}

// The renderer draws every kind, scaled, turned, faded and as fractional sprite frames cut between
// clear columns, as it does decoding them whole; broken files give the same placeholder and log line.
TEST_F(PngTextureTest, PicturesDrawAsTheyDoDecodedWhole) {
  std::vector<std::string> files;
  for (const Kind& k : kKinds) {
    write(k);
    files.push_back(std::string("Images/") + k.name + ".png");
  }
  const std::string whole = slurp(dir.file("Images/rgba.png"));
  const size_t idat = whole.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::string badCrc = whole;
  badCrc[idat + 10] = char(badCrc[idat + 10] ^ 0x5a);
  const std::pair<const char*, std::string> broken[] = {
      {"Images/truncated.png", whole.substr(0, idat + 30)},
      {"Images/bad_crc.png", badCrc},
      {"Images/header_only.png", whole.substr(0, idat - 4)},
      {"Images/signature_only.png", whole.substr(0, 8)},
  };
  for (const auto& [file, bytes] : broken) {
    spit(dir.file(file), bytes);
    files.push_back(file);
  }
  Target wholeTarget;
  sdl::Renderer inPlace(target.renderer), decodedWhole(wholeTarget.renderer, false);
  setLogCapture(true);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    auto g = display::newGroup();
    display::newRect(g.get(), 160, 120, 320, 240)->setFillColor(0.2f, 0.5f, 0.25f);
    // Sprites first: a file is loaded as a sheet, with its clear lines, when a sprite draws it first.
    for (int frame : {1, 2}) {
      auto sp = display::newSprite(g.get(), {file, kW / 3.0, kH, 3}, {{"all", 1, 3, {}, 400, 0}});
      sp->x = frame == 1 ? 60.0f : 200.0f;
      sp->y = 180;
      sp->xScale = sp->yScale = frame == 1 ? 4.5f : 6;
      sp->setFrame(frame);
    }
    auto scaled = display::newImage(g.get(), file, kW * 5.25f, kH * 5.25f);
    scaled->x = 70;
    scaled->y = 50;
    scaled->alpha = 0.7f;
    auto turned = display::newImage(g.get(), file, kW * 4, kH * 4);
    turned->x = 220;
    turned->y = 60;
    turned->rotation = 30;
    inPlace.draw(display::stage(), {});
    decodedWhole.draw(display::stage(), {});
    EXPECT_EQ(differing(target.pixels(), wholeTarget.pixels()), 0u);
    g->removeSelf();
  }
  const auto lines = capturedLog();
  setLogCapture(false);
  for (const auto& [file, bytes] : broken) {
    SCOPED_TRACE(file);
    ASSERT_EQ(IMG_Load(dir.file(file).c_str()), nullptr);
    const std::string want =
        std::string("display: picture ") + file + ": cannot read it (" + IMG_GetError() + "); drawn as a placeholder";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1);
  }
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("display:"); }),
            std::ssize(broken));
}
