/*
 * Draws the stage into an off-screen surface and saves that as a PNG. The surface, its SDL
 * software renderer and the drawer live in a runtime service, made by the first screenshot and
 * reused by later ones.
 */
#include "platform/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "platform/detail/state.hpp"
#include "platform/log.hpp"
#include "platform/sdl/renderer.hpp"

namespace pf {
namespace {

// One software renderer per runtime, so pictures and texts load once for all its screenshots.
struct ScreenshotTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::Renderer> drawer;
  ScreenshotTarget() = default;
  ScreenshotTarget(const ScreenshotTarget&) = delete;
  ScreenshotTarget& operator=(const ScreenshotTarget&) = delete;
  // The order matters: the drawer was built on the SDL renderer, and that renderer draws into the
  // surface, so each goes before what it depends on.
  ~ScreenshotTarget() {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

}  // namespace

bool screenshot(const std::string& path) {
  auto& rt = Runtime::current();
  auto& t = rt.service<ScreenshotTarget>();
  int w = rt.options().pixelWidth > 0 ? rt.options().pixelWidth : 360;
  int h = rt.options().pixelHeight > 0 ? rt.options().pixelHeight : 640;
  // The drawer is set last, so its presence means the whole setup succeeded.
  if (!t.drawer) {
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    t.renderer = t.surface ? SDL_CreateSoftwareRenderer(t.surface) : nullptr;
    if (!t.renderer) {
      log(std::string("screenshot: no software renderer (") + SDL_GetError() + ")");
      return false;
    }
    t.drawer = std::make_unique<sdl::Renderer>(t.renderer);
  }
  t.drawer->draw(*rs().stage, sdl::fitContent(w, h, rt.contentWidth(), rt.contentHeight()));
  // SDL may batch draw commands; flushing puts them into the surface before its pixels are saved.
  SDL_RenderFlush(t.renderer);
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error code keeps a failure here from throwing; a folder that is still missing shows up
  // when the PNG cannot be written.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (IMG_SavePNG(t.surface, path.c_str()) != 0) {
    log("screenshot: cannot write " + path + " (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

std::set<std::string> screenshotCachedPictures() {
  auto& t = Runtime::current().service<ScreenshotTarget>();
  return t.drawer ? t.drawer->cachedPictureFiles() : std::set<std::string>{};
}

}  // namespace pf
