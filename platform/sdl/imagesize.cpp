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

// JPEG: the frame header (SOFn) gives the size; markers before it are skipped by their lengths.
std::optional<Point> jpegSize(std::ifstream& in) {
  in.seekg(2);
  for (int markers = 0; markers < 1024; ++markers) {
    int c = in.get();
    while (c == 0xFF) c = in.get();  // fill bytes
    if (c == EOF) return std::nullopt;
    if (c == 0xD8 || c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // no length
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2) || be16(len) < 2) return std::nullopt;
    const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
    if (frame) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      return size(be16(f + 3), be16(f + 1));
    }
    in.seekg(be16(len) - 2, std::ios::cur);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Point> headerSize(const std::string& file, files::Base base) {
  auto path = files::pathFor(base, file);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  unsigned char h[32] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) && in.gcount() < 10) return std::nullopt;
  const auto got = static_cast<size_t>(in.gcount());
  in.clear();
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got >= 24 && std::equal(kPng, kPng + 8, h) && std::equal(h + 12, h + 16, "IHDR"))
    return size(be32(h + 16), be32(h + 20));
  if (h[0] == 0xFF && h[1] == 0xD8) return jpegSize(in);
  if (std::equal(h, h + 4, "GIF8")) return size(le16(h + 6), le16(h + 8));
  if (got >= 26 && h[0] == 'B' && h[1] == 'M') {
    if (le32(h + 14) == 12) return size(le16(h + 18), le16(h + 20));  // the old, 16-bit header
    const auto height = static_cast<int32_t>(le32(h + 22));  // negative: stored top down
    return size(le32(h + 18), static_cast<uint32_t>(height < 0 ? -int64_t(height) : height));
  }
  return std::nullopt;
}

std::optional<Point> naturalSize(const std::string& file, files::Base base) {
  auto& known = Runtime::current().service<Sizes>().known;
  const std::string key = std::to_string(static_cast<int>(base)) + ":" + file;
  if (auto it = known.find(key); it != known.end()) return it->second;
  std::optional<Point> size = headerSize(file, base);
  if (!size) {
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
