#include "platform/imagesize.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/files.hpp"
#include "platform/runtime.hpp"

namespace pf::display {
namespace {
struct Sizes {
  std::map<std::string, std::optional<Point>> known;
  std::map<std::string, std::optional<MaskArea>> masks;
};

uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const unsigned char* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t le32(const unsigned char* p) { return le16(p + 2) << 16 | le16(p); }

std::optional<Point> size(uint32_t w, uint32_t h) {
  if (w == 0 || h == 0) return std::nullopt;
  return Point{static_cast<float>(w), static_cast<float>(h)};
}

// JPEG: the size in the first frame header (SOFn), found as the decoder finds it: bytes between
// segments are skipped up to the next 0xFF, fill bytes and stuffed zeros are passed over, and segments are
// skipped by their lengths. A scan, the end or an unknown marker before any frame header reads as nothing.
std::optional<Point> jpegSize(std::istream& in) {
  in.seekg(2);
  for (int markers = 0; markers < 4096; ++markers) {
    int c = 0;
    do {
      while ((c = in.get()) != 0xFF)
        if (c == EOF) return std::nullopt;
      while ((c = in.get()) == 0xFF) {
      }
      if (c == EOF) return std::nullopt;
    } while (c == 0);
    if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // no length
    const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xCC;
    const bool segment = c == 0xC4 || c == 0xCC || (c >= 0xDB && c <= 0xDD) || (c >= 0xE0 && c <= 0xEF) || c == 0xFE;
    if (!frame && !segment) return std::nullopt;  // a second start, a scan, the end or no marker at all
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2) || be16(len) < 2) return std::nullopt;
    if (frame) {
      unsigned char f[6];
      if (be16(len) < 8 || !in.read(reinterpret_cast<char*>(f), 6)) return std::nullopt;
      if (f[5] == 0 || be16(len) != 8 + 3u * f[5]) return std::nullopt;  // the decoder refuses these
      return size(be16(f + 3), be16(f + 1));
    }
    in.seekg(be16(len) - 2, std::ios::cur);
  }
  return std::nullopt;
}

// GIF: every image a decoder may make from the file, walked block by block as the decoder walks it
// (bytes that start no block are passed over, extensions and image data skipped by their sub-blocks),
// up to the trailer or the end of the file; the largest width and height among them and the logical
// screen. Nothing when the file holds no image, or an image's descriptor is cut short, gives no pixels or
// a code size no decoder takes.
std::optional<Point> gifSize(std::istream& in) {
  unsigned char h[13];
  if (!in.read(reinterpret_cast<char*>(h), 13)) return std::nullopt;
  if (!std::equal(h, h + 6, "GIF87a") && !std::equal(h, h + 6, "GIF89a")) return std::nullopt;
  uint32_t w = le16(h + 6), ht = le16(h + 8);
  auto skipTable = [&](unsigned char flags) { if (flags & 0x80) in.seekg(3 << ((flags & 7) + 1), std::ios::cur); };
  auto skipSubBlocks = [&] {
    for (int n = in.get(); n > 0; n = in.get()) in.seekg(n, std::ios::cur);
  };
  skipTable(h[10]);
  bool image = false;
  for (int c = in.get(); c != EOF && c != ';'; c = in.get()) {
    if (c == '!') {
      if (in.get() == EOF) break;
      skipSubBlocks();
    } else if (c == ',') {
      unsigned char d[9];
      if (!in.read(reinterpret_cast<char*>(d), 9)) return std::nullopt;
      if (le16(d + 4) == 0 || le16(d + 6) == 0) return std::nullopt;
      w = std::max(w, le16(d + 4));
      ht = std::max(ht, le16(d + 6));
      image = true;
      skipTable(d[8]);
      const int codeSize = in.get();
      if (codeSize == EOF || codeSize > 12) return std::nullopt;
      skipSubBlocks();
    }
    if (!in) break;
  }
  if (!image) return std::nullopt;
  return size(w, ht);
}

// BMP: the old 16-bit header (12 bytes), else the 32-bit one (a negative height: stored top down). A
// header cut short, a negative width or a size of zero reads as nothing.
std::optional<Point> bmpSize(const unsigned char* h, size_t got) {
  const uint32_t infoSize = le32(h + 14);
  if (infoSize < 12 || got < 14 + std::min<uint32_t>(infoSize, 40)) return std::nullopt;
  if (infoSize == 12) return size(le16(h + 18), le16(h + 20));
  const auto width = static_cast<int32_t>(le32(h + 18));
  const auto height = static_cast<int32_t>(le32(h + 22));
  if (width <= 0) return std::nullopt;
  const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
  if (rows > INT32_MAX) return std::nullopt;
  return size(static_cast<uint32_t>(width), static_cast<uint32_t>(rows));
}

std::optional<Point> headerSizeAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[64] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  const auto got = static_cast<size_t>(in.gcount());
  in.clear();
  if (got < 10) return std::nullopt;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::equal(kPng, kPng + 4, h)) {
    // The decoder takes the first chunk as the header, which must be IHDR of 13 bytes.
    if (got < 33 || !std::equal(kPng, kPng + 8, h) || be32(h + 8) != 13 || !std::equal(h + 12, h + 16, "IHDR"))
      return std::nullopt;
    if (be32(h + 16) > INT32_MAX || be32(h + 20) > INT32_MAX) return std::nullopt;
    return size(be32(h + 16), be32(h + 20));
  }
  if (h[0] == 0xFF && h[1] == 0xD8) return jpegSize(in);
  if (std::equal(h, h + 3, "GIF")) {
    in.seekg(0);
    return gifSize(in);
  }
  if (h[0] == 'B' && h[1] == 'M') return bmpSize(h, got);
  return std::nullopt;
}

}  // namespace

std::optional<Point> headerSize(const std::string& file, files::Base base) {
  auto path = files::pathFor(base, file);
  if (!path) return std::nullopt;
  return headerSizeAt(*path);
}

std::optional<Point> admittedSize(const std::string& file, files::Base base, std::string* why) {
  auto say = [&](std::string text) {
    if (why) *why = std::move(text);
  };
  auto path = files::pathFor(base, file);
  auto size = path ? headerSizeAt(*path) : std::nullopt;
  if (!size) {
    say(path && files::exists(*path) ? "no PNG, JPEG, GIF or BMP picture with a whole, readable header"
                                     : "no such file");
    return std::nullopt;
  }
  if (size->x > kMaxDownloadedSide || size->y > kMaxDownloadedSide) {
    say(std::to_string(static_cast<long>(size->x)) + " x " + std::to_string(static_cast<long>(size->y)) +
        " pixels, above the " + std::to_string(kMaxDownloadedSide) + " x " + std::to_string(kMaxDownloadedSide) +
        " of a downloaded picture");
    return std::nullopt;
  }
  return size;
}

std::optional<Point> naturalSize(const std::string& file, files::Base base) {
  auto& known = Runtime::current().service<Sizes>().known;
  const std::string key = std::to_string(static_cast<int>(base)) + ":" + file;
  if (auto it = known.find(key); it != known.end()) return it->second;
  std::optional<Point> size = headerSize(file, base);
  // Only a resource picture is decoded for its size: others are never decoded past a readable header.
  if (!size && base == files::Base::Resource) {
    if (auto path = files::pathFor(base, file); path && files::exists(*path)) {
      if (SDL_Surface* s = IMG_Load(path->c_str())) {
        size = Point{static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
      }
    }
  }
  // A temporary file is read afresh every time: each opening may write it anew.
  if (base == files::Base::Resource) known[key] = size;
  return size;
}

std::optional<MaskArea> maskArea(const std::string& file) {
  auto& masks = Runtime::current().service<Sizes>().masks;
  if (auto it = masks.find(file); it != masks.end()) return it->second;
  std::optional<MaskArea> area;
  SDL_Surface* loaded = nullptr;
  if (auto path = files::pathFor(files::Base::Resource, file); path && files::exists(*path))
    loaded = IMG_Load(path->c_str());
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (s) {
    int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        const unsigned char* p = row + 4 * x;
        if (p[3] == 0 || (p[0] | p[1] | p[2]) == 0) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
    area = MaskArea{{static_cast<float>(s->w), static_cast<float>(s->h)},
                    x1 > x0 ? Bounds{float(x0), float(y0), float(x1), float(y1)} : Bounds{0, 0, 0, 0}};
    SDL_FreeSurface(s);
  }
  if (loaded) SDL_FreeSurface(loaded);
  masks[file] = area;
  return area;
}

}  // namespace pf::display
