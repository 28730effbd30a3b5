/*
 * Encodes an SDL surface as PNG in memory: SDL_image writes to a custom SDL stream whose callbacks
 * append to a string, and that string is the result. A null surface, a failed save or empty output
 * gives no value.
 */
#include "platform/png.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace pf::png {
namespace {

std::string& target(SDL_RWops* ctx) { return *static_cast<std::string*>(ctx->hidden.unknown.data1); }

// A write-only SDL stream that appends to a string.
SDL_RWops* stringWriter(std::string* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(target(ctx).size()); };
  // Nothing moves: data only goes at the end, so the position is the size.
  rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 { return static_cast<Sint64>(target(ctx).size()); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
    target(ctx).append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

std::optional<std::string> encode(SDL_Surface* surface) {
  if (!surface) return std::nullopt;
  std::string bytes;
  SDL_RWops* rw = stringWriter(&bytes);
  // The 1 has SDL_image close the stream, which frees rw while bytes is still alive.
  if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace pf::png
