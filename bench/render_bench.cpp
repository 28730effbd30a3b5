// Frame cost of 500 textured, rotated, alpha-blended pictures: through the display-list renderer, and
// a bare SDL loop drawing the same textures the same way. Both on SDL's software renderer, 360 × 640.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/detail/state.hpp"
#include "platform/display.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/renderer.hpp"

namespace {

constexpr int kPictures = 500;
// Pictures take these files in turn, so two drawn one after the other never share a texture.
constexpr int kFiles = 8;
constexpr float kSize = 40;  // content units

struct Placement {
  float x, y, rotation, alpha;
  int file;
};

// Computed from the index alone, so both benchmarks draw the same scene on every run. Picture 9
// gets x = 333 % 320 = 13, y = 477, rotation 261, alpha 0.3 + 0.63 = 0.93 and file 1. Alpha stays
// between 0.3 and 0.93, so every picture needs blending.
std::vector<Placement> placements() {
  std::vector<Placement> out;
  for (int i = 0; i < kPictures; ++i)
    out.push_back({static_cast<float>((i * 37) % 320), static_cast<float>((i * 53) % 569),
                   static_cast<float>((i * 29) % 360), 0.3f + 0.7f * static_cast<float>(i % 10) / 10, i % kFiles});
  return out;
}

// Pictures with soft alpha edges, in a folder of their own.
std::string makePictures() {
  // Kept for the whole process: the first call writes the files and later calls return at once, so
  // either benchmark can run first or alone.
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (std::filesystem::temp_directory_path() / "miralune-render-bench").string();
  std::filesystem::create_directories(dir + "/Images");
  for (int f = 0; f < kFiles; ++f) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        // 23.5 is the middle of pixels 0 to 47. Alpha falls with the square of the distance: 254
        // beside the centre, 10 at the middle of an edge, 0 in the corners.
        double d = std::hypot(x - 23.5, y - 23.5) / 24;
        Uint8 a = d >= 1 ? 0 : static_cast<Uint8>(255 * (1 - d * d));
        // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long.
        px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, Uint8(40 * f), Uint8(255 - 30 * f), Uint8((x * 5) & 255), a);
      }
    IMG_SavePNG(s, (dir + "/Images/p" + std::to_string(f) + ".png").c_str());
    SDL_FreeSurface(s);
  }
  return dir;
}

// The surface must stay declared first, since the renderer is built on it, and is freed last.
struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_DisplayListRenderer500(benchmark::State& state) {
  std::string dir = makePictures();
  setenv("MIRALUNE_ASSETS", dir.c_str(), 1);
  auto rt = pf::Runtime::create({});
  for (const auto& p : placements()) {
    auto img = pf::display::newImage(nullptr, "Images/p" + std::to_string(p.file) + ".png", kSize, kSize);
    img->x = p.x;
    img->y = p.y;
    img->rotation = p.rotation;
    img->alpha = p.alpha;
  }
  // Declared outside the inner block so that the drawer is destroyed while its SDL renderer still
  // exists.
  Target t;
  {
    pf::sdl::Renderer drawer(t.renderer);
    auto vp = pf::sdl::fitContent(360, 640, rt->contentWidth(), rt->contentHeight());
    for (auto _ : state) {
      drawer.draw(*rt->state().stage, vp);
      // SDL queues draw commands; flushing makes the rasterising happen inside the timed
      // iteration.
      SDL_RenderFlush(t.renderer);
    }
  }
  unsetenv("MIRALUNE_ASSETS");  // the benchmarks after this one read the build's own assets
}
BENCHMARK(BM_DisplayListRenderer500)->Unit(benchmark::kMillisecond);

void BM_BareSdlLoop500(benchmark::State& state) {
  std::string dir = makePictures();
  Target t;
  SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Texture*> tex;
  for (int f = 0; f < kFiles; ++f) {
    SDL_Surface* s = IMG_Load((dir + "/Images/p" + std::to_string(f) + ".png").c_str());
    tex.push_back(SDL_CreateTextureFromSurface(t.renderer, s));
    SDL_SetTextureBlendMode(tex.back(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.back(), SDL_ScaleModeLinear);  // as the renderer makes its textures
    SDL_FreeSurface(s);
  }
  // There is no runtime here to ask for the content size; 320 × 569 is the area placements()
  // fills.
  auto vp = pf::sdl::fitContent(360, 640, 320, 569);
  auto list = placements();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
    SDL_RenderClear(t.renderer);
    for (const auto& p : list) {
      float side = kSize * vp.scale;
      // x and y are the picture's centre, SDL wants the top left corner. At scale 1.125 without
      // offset, side is 45 and x = 13 gives 14.625 - 22.5 = -7.875.
      SDL_FRect dst{vp.offsetX + p.x * vp.scale - side / 2, vp.offsetY + p.y * vp.scale - side / 2, side, side};
      SDL_SetTextureAlphaMod(tex[static_cast<size_t>(p.file)], static_cast<Uint8>(p.alpha * 255));
      SDL_RenderCopyExF(t.renderer, tex[static_cast<size_t>(p.file)], nullptr, &dst, p.rotation, nullptr,
                        SDL_FLIP_NONE);
    }
    SDL_RenderFlush(t.renderer);
  }
  // Must come before t goes out of scope, because destroying an SDL renderer also frees its
  // textures.
  for (auto* x : tex) SDL_DestroyTexture(x);
}
BENCHMARK(BM_BareSdlLoop500)->Unit(benchmark::kMillisecond);

}  // namespace
