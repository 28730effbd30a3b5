// Frame cost of a draw list like a play scene's (a full-screen background, pictures, a few of them
// rotated, sprites, texts and rounded rectangles), through the display-list renderer and through a bare
// SDL loop drawing the same textures the same way; on SDL's software renderer and, where the machine
// has one, the accelerated renderer of a hidden window. Also the first frame of a window showing it,
// ours against a bare SDL program's. Pictures are made in a folder of their own; the asset folder
// setting is put back after each benchmark.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/files.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/text.hpp"

namespace {

constexpr int kW = 360, kH = 640;

// One piece of the draw list, in content units.
struct Piece {
  enum Kind { Picture, Sprite, Label, Box } kind;
  float x, y, w, h, rotation = 0, alpha = 1;
  int file = 0;          // pictures and sprites
  std::string text;      // labels
};

std::vector<Piece> drawList() {
  std::vector<Piece> out;
  out.push_back({Piece::Picture, 160, 284.5f, 320, 569, 0, 1, 0, {}});  // background
  for (int i = 0; i < 24; ++i)
    out.push_back({Piece::Picture, 30.f + (i * 53) % 270, 80.f + (i * 97) % 420, 50, 50, i % 8 == 0 ? 15.f * i : 0.f,
                   i % 5 == 0 ? 0.6f : 1.f, 1 + i % 6, {}});
  for (int i = 0; i < 4; ++i) out.push_back({Piece::Sprite, 60.f + 70 * i, 300, 80, 80, 0, 1, 7, {}});
  for (int i = 0; i < 4; ++i) out.push_back({Piece::Box, 80.f + 55 * i, 520, 50, 36, 0, 0.9f, 0, {}});
  for (const char* t : {"20:00", "3 pts", "Round 4", "perfect", "Tap the red one!", "Best 1184"})
    out.push_back({Piece::Label, 160, 40.f + 40 * static_cast<float>(out.size() % 6), 0, 0, 0, 1, 0, t});
  for (int d = 0; d < 4; ++d) out.push_back({Piece::Picture, 280.f - 16 * d, 60, 15, 25, 0, 1, 8, {}});
  return out;
}

std::string pictureFile(int f) { return "Images/bench/p" + std::to_string(f) + ".png"; }

// Soft-edged pictures; file 0 is the opaque background, 7 a four-frame sheet.
std::string makePictures() {
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (std::filesystem::temp_directory_path() / "miralune-render-bench").string();
  std::filesystem::create_directories(dir + "/Images/bench");
  for (int f = 0; f <= 8; ++f) {
    const int w = f == 0 ? 320 : f == 7 ? 320 : 64, h = f == 0 ? 569 : f == 7 ? 80 : 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double d = f == 0 ? 0 : std::hypot((x % 80) - 31.5, (y % 80) - 31.5) / 32;
        Uint8 a = d >= 1 ? 0 : static_cast<Uint8>(255 * (1 - d * d));
        px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, Uint8(30 * f + y % 40), Uint8(255 - 25 * f), Uint8((x * 5) & 255), a);
      }
    IMG_SavePNG(s, (dir + "/" + pictureFile(f)).c_str());
    SDL_FreeSurface(s);
  }
  std::filesystem::create_directories(dir + "/fonts");
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir + "/fonts/DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  return dir;
}

// The asset folder for one benchmark, put back as it was afterwards.
class AssetFolder {
 public:
  explicit AssetFolder(const std::string& dir) {
    if (const char* v = std::getenv("MIRALUNE_ASSETS")) old_ = v;
    setenv("MIRALUNE_ASSETS", dir.c_str(), 1);
  }
  ~AssetFolder() {
    if (old_) setenv("MIRALUNE_ASSETS", old_->c_str(), 1);
    else unsetenv("MIRALUNE_ASSETS");
  }

 private:
  std::optional<std::string> old_;
};

void buildTree(const std::vector<Piece>& list) {
  for (const auto& p : list) {
    std::shared_ptr<pf::DisplayObject> o;
    if (p.kind == Piece::Picture) {
      o = pf::display::newImage(nullptr, pictureFile(p.file), p.w, p.h);
    } else if (p.kind == Piece::Sprite) {
      pf::SheetOptions sheet{pictureFile(p.file), 80, 80, 4};
      pf::SpriteSequence seq;
      seq.count = 4;
      auto sp = pf::display::newSprite(nullptr, sheet, {seq});
      sp->width = p.w;
      sp->height = p.h;
      o = sp;
    } else if (p.kind == Piece::Box) {
      auto r = pf::display::newRoundedRect(nullptr, p.x, p.y, p.w, p.h, 10);
      r->setFillColor(0.9f, 0.4f, 0.5f);
      o = r;
    } else {
      o = pf::display::newText(nullptr, p.text, p.x, p.y, "native.systemFont", 20);
    }
    o->x = p.x;
    o->y = p.y;
    o->rotation = p.rotation;
    o->alpha = p.alpha;
  }
}

// The same list drawn straight with SDL: textures loaded once, texts rendered once, rounded rectangles
// as triangle fans made once.
struct BareScene {
  std::vector<SDL_Texture*> tex;
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_FRect> labelBoxes;
  std::vector<std::vector<SDL_Vertex>> boxes;
  SDL_Renderer* r;
  pf::sdl::Viewport vp = pf::sdl::fitContent(kW, kH, 320, 569);

  BareScene(SDL_Renderer* renderer, const std::string& dir, const std::vector<Piece>& list) : r(renderer) {
    for (int f = 0; f <= 8; ++f) {
      SDL_Surface* s = IMG_Load((dir + "/" + pictureFile(f)).c_str());
      tex.push_back(SDL_CreateTextureFromSurface(r, s));
      SDL_SetTextureBlendMode(tex.back(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex.back(), SDL_ScaleModeLinear);
      SDL_FreeSurface(s);
    }
    TTF_Init();
    TTF_Font* font = TTF_OpenFont((dir + "/fonts/DejaVuSans.ttf").c_str(), static_cast<int>(20 * vp.scale));
    for (const auto& p : list) {
      if (p.kind == Piece::Label) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
        labels.push_back(SDL_CreateTextureFromSurface(r, s));
        labelBoxes.push_back({vp.offsetX + p.x * vp.scale - s->w / 2.f, vp.offsetY + p.y * vp.scale - s->h / 2.f,
                              float(s->w), float(s->h)});
        SDL_FreeSurface(s);
      } else if (p.kind == Piece::Box) {
        std::vector<SDL_Vertex> fan;
        const float cx = vp.offsetX + p.x * vp.scale, cy = vp.offsetY + p.y * vp.scale;
        const float hw = p.w * vp.scale / 2, hh = p.h * vp.scale / 2, rad = 10 * vp.scale;
        std::vector<SDL_FPoint> ring;
        for (int c = 0; c < 4; ++c) {
          const float ox = (c == 0 || c == 3) ? cx + hw - rad : cx - hw + rad, oy = c < 2 ? cy + hh - rad : cy - hh + rad;
          for (int k = 0; k <= 6; ++k) {
            const double a = (c * 90 + k * 15) * M_PI / 180;
            ring.push_back({ox + rad * float(std::cos(a)), oy + rad * float(std::sin(a))});
          }
        }
        const SDL_Color col{230, 102, 128, Uint8(255 * p.alpha)};
        for (size_t k = 0; k < ring.size(); ++k) {
          fan.push_back({{cx, cy}, col, {0, 0}});
          fan.push_back({ring[k], col, {0, 0}});
          fan.push_back({ring[(k + 1) % ring.size()], col, {0, 0}});
        }
        boxes.push_back(std::move(fan));
      }
    }
    TTF_CloseFont(font);
  }
  ~BareScene() {
    for (auto* t : tex) SDL_DestroyTexture(t);
    for (auto* t : labels) SDL_DestroyTexture(t);
  }
  void draw(const std::vector<Piece>& list, int frame) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    size_t label = 0, box = 0;
    for (const auto& p : list) {
      SDL_FRect dst{vp.offsetX + (p.x - p.w / 2) * vp.scale, vp.offsetY + (p.y - p.h / 2) * vp.scale, p.w * vp.scale,
                    p.h * vp.scale};
      if (p.kind == Piece::Picture || p.kind == Piece::Sprite) {
        SDL_Texture* t = tex[static_cast<size_t>(p.file)];
        SDL_SetTextureAlphaMod(t, static_cast<Uint8>(p.alpha * 255));
        SDL_Rect src{(frame % 4) * 80, 0, 80, 80};
        const SDL_Rect* from = p.kind == Piece::Sprite ? &src : nullptr;
        if (p.rotation != 0) SDL_RenderCopyExF(r, t, from, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        else SDL_RenderCopyF(r, t, from, &dst);
      } else if (p.kind == Piece::Label) {
        SDL_RenderCopyF(r, labels[label], nullptr, &labelBoxes[label]);
        ++label;
      } else {
        const auto& fan = boxes[box++];
        SDL_RenderGeometry(r, nullptr, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
      }
    }
  }
};

// A software target, or a hidden window's accelerated renderer.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  explicit Target(bool accelerated) {
    if (!accelerated) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
      renderer = SDL_CreateSoftwareRenderer(surface);
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
  }
};

void BM_DisplayListRenderer(benchmark::State& state) {
  std::string dir = makePictures();
  AssetFolder assets(dir);
  Target t(state.range(0) != 0);
  if (!t.renderer) return state.SkipWithError("no such renderer on this machine");
  auto rt = pf::Runtime::create({kW, kH});
  pf::sdl::installTextMeasurer();
  buildTree(drawList());
  {
    pf::sdl::Renderer drawer(t.renderer);
    auto vp = pf::sdl::fitContent(kW, kH, rt->contentWidth(), rt->contentHeight());
    for (auto _ : state) {
      drawer.draw(pf::display::stage(), vp);
      SDL_RenderFlush(t.renderer);
      rt->runFrame();
    }
  }
  unsetenv("MIRALUNE_ASSETS");  // the benchmarks after this one read the build's own assets
}
BENCHMARK(BM_DisplayListRenderer)->Arg(0)->Arg(1)->ArgName("accelerated")->Unit(benchmark::kMicrosecond);

void BM_BareSdlLoop(benchmark::State& state) {
  std::string dir = makePictures();
  Target t(state.range(0) != 0);
  if (!t.renderer) return state.SkipWithError("no such renderer on this machine");
  SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);
  auto list = drawList();
  BareScene scene(t.renderer, dir, list);
  int frame = 0;
  for (auto _ : state) {
    scene.draw(list, frame++);
    SDL_RenderFlush(t.renderer);
  }
}
BENCHMARK(BM_BareSdlLoop)->Arg(0)->Arg(1)->ArgName("accelerated")->Unit(benchmark::kMicrosecond);

// From opening the window to the first frame presented, pictures loaded on the way.
void BM_FirstFrame(benchmark::State& state) {
  const bool ours = state.range(0) != 0;
  std::string dir = makePictures();
  AssetFolder assets(dir);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
  auto list = drawList();
  for (auto _ : state) {
    SDL_Window* w = SDL_CreateWindow("first", 0, 0, kW, kH, 0);
    if (!w) return state.SkipWithError("no window");
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (ours) {
      auto rt = pf::Runtime::create({kW, kH});
      pf::sdl::installTextMeasurer();
      buildTree(list);
      pf::sdl::Renderer drawer(r);
      drawer.draw(pf::display::stage(), pf::sdl::fitContent(kW, kH, rt->contentWidth(), rt->contentHeight()));
      SDL_RenderPresent(r);
    } else {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      BareScene scene(r, dir, list);
      scene.draw(list, 0);
      SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
  }
}
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->ArgName("ours")->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
