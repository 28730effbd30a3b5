/*
 * Finds a picture's pixel size by decoding the whole file with SDL_image, and keeps the answers
 * for resource pictures in a map held by the current runtime.
 */
#include "platform/imagesize.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "platform/files.hpp"
#include "platform/runtime.hpp"

namespace pf::display {
namespace {
struct Sizes {
  std::map<std::string, std::optional<Point>> known;
};
}  // namespace

std::optional<Point> naturalSize(const std::string& file, files::Base base) {
  auto& known = Runtime::current().service<Sizes>().known;
  const std::string key = std::to_string(static_cast<int>(base)) + ":" + file;
  if (auto it = known.find(key); it != known.end()) return it->second;
  // Stays empty when the path, the file or the decoding fails; for a resource that empty answer is
  // remembered too, so the file is not tried again.
  std::optional<Point> size;
  if (auto path = files::pathFor(base, file); path && files::exists(*path)) {
    if (SDL_Surface* s = IMG_Load(path->c_str())) {
      size = Point{static_cast<float>(s->w), static_cast<float>(s->h)};
      SDL_FreeSurface(s);
    }
  }
  // A temporary file is read afresh every time: each opening may write it anew.
  if (base == files::Base::Resource) known[key] = size;
  return size;
}

}  // namespace pf::display
