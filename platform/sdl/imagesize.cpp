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

std::optional<Point> naturalSize(const std::string& file) {
  auto& known = Runtime::current().service<Sizes>().known;
  if (auto it = known.find(file); it != known.end()) return it->second;
  std::optional<Point> size;
  if (auto path = files::pathFor(files::Base::Resource, file); path && files::exists(*path)) {
    if (SDL_Surface* s = IMG_Load(path->c_str())) {
      size = Point{static_cast<float>(s->w), static_cast<float>(s->h)};
      SDL_FreeSurface(s);
    }
  }
  known[file] = size;
  return size;
}

}  // namespace pf::display
