#include "platform/sdl/pngtexture.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace pf::sdl {
namespace {

// The read in progress; it lives in memory that a longjmp out of libpng leaves as it was.
struct Decode {
  SDL_Renderer* renderer = nullptr;
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Texture* tex = nullptr;
  bool locked = false;
  Uint8* pixels = nullptr;
  int pitch = 0;
  Uint32 format = 0;
  bool ownAlpha = false;  // an alpha channel of the picture's own, not a transparent colour
  std::vector<png_bytep> rows;
};

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// What the usual load ends with for a palette with transparency: one fully transparent entry and the
// rest opaque is a transparent colour; any other mix is an alpha channel; all opaque is neither.
enum class PaletteAlpha { None, Key, Channel };
PaletteAlpha paletteAlpha(png_structp png, png_infop info) {
  png_bytep alpha = nullptr;
  int n = 0;
  if (!png_get_valid(png, info, PNG_INFO_tRNS) || !png_get_tRNS(png, info, &alpha, &n, nullptr) || !alpha)
    return PaletteAlpha::None;
  int clear = 0;
  for (int i = 0; i < n; ++i) {
    if (alpha[i] == 0) ++clear;
    else if (alpha[i] != 255) return PaletteAlpha::Channel;
  }
  return clear == 0 ? PaletteAlpha::None : clear == 1 ? PaletteAlpha::Key : PaletteAlpha::Channel;
}

// Picks the texture format and sets libpng's transforms to give its bytes; false for a kind left to
// the usual load. On a little-endian machine RGB888 is bytes B, G, R, unused; ARGB8888 B, G, R, A;
// ABGR8888 R, G, B, A.
bool chooseLayout(Decode& d) {
  const int type = png_get_color_type(d.png, d.info), depth = png_get_bit_depth(d.png, d.info);
  const bool trns = png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;
  enum { Opaque, Keyed, Alpha } kind;
  switch (type) {
    case PNG_COLOR_TYPE_PALETTE: {
      const PaletteAlpha a = paletteAlpha(d.png, d.info);
      kind = a == PaletteAlpha::None ? Opaque : a == PaletteAlpha::Key ? Keyed : Alpha;
      break;
    }
    case PNG_COLOR_TYPE_GRAY:
      if (trns) return false;
      kind = Opaque;
      break;
    case PNG_COLOR_TYPE_RGB:
      if (trns && depth == 16) return false;
      kind = trns ? Keyed : Opaque;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
      kind = Alpha;
      break;
    default:
      return false;
  }
  if (depth == 16) png_set_strip_16(d.png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
  if (kind == Opaque) {
    // A palette's all-opaque transparency chunk adds no channel.
    if (trns) png_set_strip_alpha(d.png);
    png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
  } else if (trns) {
    png_set_tRNS_to_alpha(d.png);
  }
  if (kind != Alpha) png_set_bgr(d.png);
  d.format = kind == Opaque ? SDL_PIXELFORMAT_RGB888 : kind == Keyed ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
  d.ownAlpha = kind == Alpha;
  return true;
}

bool rendererHasFormat(SDL_Renderer* renderer, Uint32 format) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == format) return true;
  return false;
}

// Reads the picture into d.tex, locked; false when libpng gives up or the kind is left to the usual
// load (a texture made by then stays in d for the caller to let go). Only d changes after setjmp.
bool readInto(Decode& d) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_init_io(d.png, d.file);
  png_set_sig_bytes(d.png, 8);
  png_read_info(d.png, d.info);
  if (!chooseLayout(d) || !rendererHasFormat(d.renderer, d.format)) return false;
  png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  const png_uint_32 w = png_get_image_width(d.png, d.info), h = png_get_image_height(d.png, d.info);
  if (png_get_rowbytes(d.png, d.info) != size_t(w) * 4 || w > 0x7fffffff || h > 0x7fffffff) return false;
  d.tex = SDL_CreateTexture(d.renderer, d.format, SDL_TEXTUREACCESS_STREAMING, int(w), int(h));
  if (!d.tex) return false;
  void* pixels = nullptr;
  if (SDL_LockTexture(d.tex, nullptr, &pixels, &d.pitch) != 0) return false;
  d.locked = true;
  d.pixels = static_cast<Uint8*>(pixels);
  d.rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) d.rows[y] = d.pixels + size_t(y) * size_t(d.pitch);
  png_read_image(d.png, d.rows.data());
  png_read_end(d.png, nullptr);
  return true;
}

}  // namespace

bool locksTexturesInPlace(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_BYTEORDER == SDL_LIL_ENDIAN && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
         std::strcmp(info.name, "software") == 0;
}

SDL_Texture* decodePngTexture(SDL_Renderer* renderer, const std::string& path,
                              const std::function<void(SDL_Surface*)>& scan) {
  Decode d;
  d.renderer = renderer;
  d.file = std::fopen(path.c_str(), "rb");
  if (!d.file) return nullptr;
  png_byte signature[8];
  bool ok = std::fread(signature, 1, 8, d.file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
  if (ok) {
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    d.info = d.png ? png_create_info_struct(d.png) : nullptr;
    ok = d.info && readInto(d);
  }
  if (ok && scan && d.ownAlpha) {
    int w = 0, h = 0;
    SDL_QueryTexture(d.tex, nullptr, nullptr, &w, &h);
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(d.pixels, w, h, 32, d.pitch, d.format)) {
      scan(s);
      SDL_FreeSurface(s);
    }
  }
  if (d.locked) SDL_UnlockTexture(d.tex);
  if (!ok && d.tex) {
    SDL_DestroyTexture(d.tex);
    d.tex = nullptr;
  }
  if (d.png) png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
  std::fclose(d.file);
  return d.tex;
}

}  // namespace pf::sdl
