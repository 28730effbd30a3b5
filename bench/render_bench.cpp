// Frame cost of drawing a real play scene through the display-list renderer against a bare SDL program
// drawing the same list. The scene is taken from a game played headless by the stage's bot and then held
// still: stage 3 at its busiest frame (the most pieces drawn) and stage 1 at its mid-game frame. No
// frame logic runs on either side while timing. The bare side walks nothing: its list of SDL calls
// (copies with a source rectangle rounded to whole pixels, rotated copies, filled geometry for boxes,
// pre-rendered texts) is made once from the same tree, with its own textures. Each round draws one frame on each side, in
// turn, so both see the same machine; reported are the medians of each side and their ratio, and the
// mean difference of the two pictures (0 to 255) to show they drew the same thing.
//
// On SDL's software renderer and, where the machine has a display with an accelerated renderer, on
// that renderer in a hidden window (run under a virtual X server for it; see bench/BASELINE.md).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/text.hpp"
#include "stage_game.hpp"
#include "testkit/built_stages.hpp"

namespace {

constexpr int kW = 360, kH = 640;

const playtest::BuiltStage& builtStage(int n) {
  for (const auto& s : playtest::builtStages())
    if (s.stage == n) return s;
  std::abort();
}

bool shown(const pf::DisplayObject& o) { return o.isVisible && o.alpha > 0 && !o.isRemoved(); }

size_t drawnPieces(const pf::DisplayObject& o) {
  if (!shown(o)) return 0;
  if (o.kind != pf::ObjKind::Group) return 1;
  size_t n = 0;
  for (const auto& c : static_cast<const pf::Group&>(o).children()) n += drawnPieces(*c);
  return n;
}

// A stage's game from its creation, played by its bot until stopAt says so (checked every frame).
std::unique_ptr<pf::Runtime> play(int stage, const std::function<bool(int64_t frame)>& stopAt) {
  bool ended = false;
  auto rt = benchsupport::startStageGame(stage, ended, {kW, kH}, [] { pf::sdl::installTextMeasurer(); });
  const int64_t f0 = pf::headless::frame();
  builtStage(stage).play(f0, [&] { return ended || stopAt(pf::headless::frame() - f0); });
  game::playScene::resetPopups();
  return rt;
}

// The scene held at its busiest frame (busiest) or at the stage's mid-game frame.
std::unique_ptr<pf::Runtime> heldScene(int stage, bool busiest, size_t& pieces) {
  int64_t at = builtStage(stage).midGameFrame;
  if (busiest) {
    size_t most = 0;
    play(stage, [&](int64_t f) {
      size_t n = drawnPieces(pf::display::stage());
      if (n > most) most = n, at = f;
      return false;
    });
  }
  auto rt = play(stage, [&](int64_t f) { return f >= at; });
  pieces = drawnPieces(pf::display::stage());
  return rt;
}

// The bare program's list: SDL calls with everything worked out beforehand.
struct BareList {
  struct Copy {
    SDL_Texture* tex;
    bool whole;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_Color mod;
  };
  struct Fill {
    SDL_Texture* tex;  // textured geometry, for a part that whole pixels do not bound
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
  };
  SDL_Renderer* r;
  pf::sdl::Viewport vp;
  std::unordered_map<std::string, SDL_Texture*> pictures;
  std::vector<SDL_Texture*> texts;
  std::vector<Copy> copies;
  std::vector<Fill> fills;
  std::vector<std::pair<bool, size_t>> order;  // (is a copy, index)

  BareList(SDL_Renderer* renderer, const pf::Group& root) : r(renderer) {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r, &pw, &ph);
    const auto& rt = pf::Runtime::current();
    vp = pf::sdl::fitContent(pw, ph, rt.contentWidth(), rt.contentHeight());
    add(root, 1, {1, 1, 1, 1});
  }
  ~BareList() {
    for (auto& [f, t] : pictures) SDL_DestroyTexture(t);
    for (auto* t : texts) SDL_DestroyTexture(t);
  }

  SDL_Texture* picture(const std::string& file, int& w, int& h) {
    auto& t = pictures[file];
    if (!t) {
      auto path = pf::files::pathFor(pf::files::Base::Resource, file);
      SDL_Surface* s = path ? IMG_Load(path->c_str()) : nullptr;
      if (!s) return nullptr;
      t = SDL_CreateTextureFromSurface(r, s);
      SDL_FreeSurface(s);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return t;
  }

  static Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

  // A w x h box at the object's anchor, drawn from the texture's part [u0,u1] x [v0,v1]: copied, as a
  // hand-written program does, with the part's edges rounded to whole pixels; mirrored ones as geometry.
  void quad(const pf::DisplayObject& o, SDL_Texture* tex, float w, float h, double u0, double v0, double u1,
            double v1, int tw, int th, SDL_Color mod) {
    pf::Affine m = pf::Affine{vp.scale, 0, 0, vp.scale, vp.offsetX, vp.offsetY} * o.contentTransform();
    const float x0 = -o.anchorX * w, y0 = -o.anchorY * h;
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (m.a * m.d - m.b * m.c > 0) {
      pf::Point c = m.apply({x0 + w / 2, y0 + h / 2});
      SDL_FRect dst{c.x - w * sx / 2, c.y - h * sy / 2, w * sx, h * sy};
      const int l = int(std::lround(u0 * tw)), t = int(std::lround(v0 * th));
      SDL_Rect src{l, t, int(std::lround(u1 * tw)) - l, int(std::lround(v1 * th)) - t};
      const bool all = src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
      copies.push_back({tex, all, src, dst, std::atan2(m.b, m.a) * 180 / std::numbers::pi, mod});
      order.push_back({true, copies.size() - 1});
      return;
    }
    Fill f{tex, {}, {0, 1, 2, 1, 3, 2}};
    const float corner[4][4] = {{x0, y0, float(u0), float(v0)},
                                {x0 + w, y0, float(u1), float(v0)},
                                {x0, y0 + h, float(u0), float(v1)},
                                {x0 + w, y0 + h, float(u1), float(v1)}};
    for (auto& k : corner) {
      pf::Point p = m.apply({k[0], k[1]});
      f.v.push_back({{p.x, p.y}, mod, {k[2], k[3]}});
    }
    fills.push_back(std::move(f));
    order.push_back({false, fills.size() - 1});
  }

  void add(const pf::DisplayObject& o, float alpha, pf::Color tint) {
    if (!shown(o)) return;
    alpha *= std::min(o.alpha, 1.0f) * o.tint.a;
    tint = {tint.r * o.tint.r, tint.g * o.tint.g, tint.b * o.tint.b, 1};
    auto mod = [&](pf::Color c) {
      return SDL_Color{byte(c.r * tint.r), byte(c.g * tint.g), byte(c.b * tint.b), byte(c.a * alpha)};
    };
    int tw = 0, th = 0;
    switch (o.kind) {
      case pf::ObjKind::Group:
        for (const auto& c : static_cast<const pf::Group&>(o).children()) add(*c, alpha, tint);
        break;
      case pf::ObjKind::Image: {
        const auto& img = static_cast<const pf::Image&>(o);
        if (SDL_Texture* t = picture(img.file, tw, th)) quad(o, t, o.width, o.height, 0, 0, 1, 1, tw, th, mod({1, 1, 1, 1}));
        break;
      }
      case pf::ObjKind::Sprite: {
        const auto& sp = static_cast<const pf::Sprite&>(o);
        SDL_Texture* t = picture(sp.sheet.file, tw, th);
        if (!t) break;
        const double uw = sp.sheet.sheetContentWidth > 0 ? sp.sheet.sheetContentWidth : tw;
        const double uh = sp.sheet.sheetContentHeight > 0 ? sp.sheet.sheetContentHeight
                          : sp.sheet.sheetContentWidth > 0 ? th * sp.sheet.sheetContentWidth / tw
                                                           : th;
        pf::Bounds f = sp.frameRect();
        quad(o, t, o.width, o.height, f.xMin / uw, f.yMin / uh, f.xMax / uw, f.yMax / uh, tw, th, mod({1, 1, 1, 1}));
        break;
      }
      case pf::ObjKind::Text: {
        const auto& tx = static_cast<const pf::Text&>(o);
        if (tx.text().empty()) break;
        TTF_Font* font = pf::sdl::font(tx.font, std::max(1, int(std::lround(tx.fontSize * vp.scale))));
        const Uint32 wrap = tx.wrapWidth > 0 ? Uint32(std::ceil(tx.wrapWidth * vp.scale)) : 0;
        SDL_Surface* s = font ? TTF_RenderUTF8_Blended_Wrapped(font, pf::sdl::sanitizeUtf8(tx.text()).c_str(),
                                                               {255, 255, 255, 255}, wrap)
                              : nullptr;
        if (!s) break;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        texts.push_back(t);
        quad(o, t, float(s->w) / vp.scale, float(s->h) / vp.scale, 0, 0, 1, 1, s->w, s->h, mod(tx.color));
        SDL_FreeSurface(s);
        break;
      }
      case pf::ObjKind::Rect:
      case pf::ObjKind::RoundedRect: {
        // Rounded corners as a fan of 8 segments each; plain boxes as two triangles.
        const auto& rc = static_cast<const pf::Rect&>(o);
        const float radius = o.kind == pf::ObjKind::RoundedRect ? static_cast<const pf::RoundedRect&>(o).cornerRadius : 0;
        pf::Affine m = pf::Affine{vp.scale, 0, 0, vp.scale, vp.offsetX, vp.offsetY} * o.contentTransform();
        const float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height, x1 = x0 + o.width, y1 = y0 + o.height;
        const float rad = std::clamp(radius, 0.0f, std::min(o.width, o.height) / 2);
        std::vector<pf::Point> ring;
        if (rad <= 0) ring = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const pf::Point centres[4] = {{x0 + rad, y0 + rad}, {x1 - rad, y0 + rad}, {x1 - rad, y1 - rad}, {x0 + rad, y1 - rad}};
        for (int c = 0; rad > 0 && c < 4; ++c)
          for (int k = 0; k <= 8; ++k) {
            const double a = std::numbers::pi * (1 + 0.5 * c + 0.5 * k / 8);
            ring.push_back({centres[c].x + rad * float(std::cos(a)), centres[c].y + rad * float(std::sin(a))});
          }
        const SDL_Color col = mod(rc.fill);
        if (col.a == 0) break;
        Fill f{nullptr, {}, {}};
        for (auto& p : ring) {
          pf::Point q = m.apply(p);
          f.v.push_back({{q.x, q.y}, col, {0, 0}});
        }
        for (int i = 1; i + 1 < int(ring.size()); ++i) f.idx.insert(f.idx.end(), {0, i, i + 1});
        fills.push_back(std::move(f));
        order.push_back({false, fills.size() - 1});
        break;
      }
    }
  }

  void draw() const {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (auto [isCopy, i] : order) {
      if (isCopy) {
        const Copy& c = copies[i];
        SDL_SetTextureColorMod(c.tex, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(c.tex, c.mod.a);
        const SDL_Rect* src = c.whole ? nullptr : &c.src;
        if (c.angle == 0) SDL_RenderCopyF(r, c.tex, src, &c.dst);
        else SDL_RenderCopyExF(r, c.tex, src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
      } else {
        const Fill& f = fills[i];
        if (f.tex) {
          SDL_SetTextureColorMod(f.tex, 255, 255, 255);
          SDL_SetTextureAlphaMod(f.tex, 255);
        }
        SDL_RenderGeometry(r, f.tex, f.v.data(), int(f.v.size()), f.idx.data(), int(f.idx.size()));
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
    if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The frame drawn to its end (an accelerated renderer may queue the work).
  void finish() {
    SDL_RenderFlush(renderer);
    if (window) {
      Uint32 px = 0;
      SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    }
  }
  std::vector<Uint8> pixels() {
    std::vector<Uint8> out(size_t(kW) * kH * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
    return out;
  }
  std::string name() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "";
  }
};

// With $MIRALUNE_BENCH_PICTURES set, each side's picture is saved there to look at.
void keepPicture(std::vector<Uint8>& px, const std::string& name) {
  const char* dir = std::getenv("MIRALUNE_BENCH_PICTURES");
  if (!dir || !*dir) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_RGBA32);
  IMG_SavePNG(s, (std::string(dir) + "/" + name + ".png").c_str());
  SDL_FreeSurface(s);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_RenderAgainstBareSdl(benchmark::State& state) {
  const int stage = int(state.range(0));
  const bool busiest = state.range(1) != 0, accelerated = state.range(2) != 0;
  size_t pieces = 0;
  auto rt = heldScene(stage, busiest, pieces);
  Target t(accelerated);
  if (!t.renderer) return state.SkipWithError("no such renderer on this machine");
  const pf::Group& root = pf::display::stage();
  pf::sdl::Renderer ours(t.renderer);
  BareList bare(t.renderer, root);
  const pf::sdl::Viewport vp = bare.vp;
  // Pictures and texts are loaded on both sides before timing; the pictures are compared then too.
  ours.draw(root, vp);
  t.finish();
  auto oursPx = t.pixels();
  bare.draw();
  t.finish();
  auto barePx = t.pixels();
  const std::string label = "stage" + std::to_string(stage) + (busiest ? "-busiest-" : "-midgame-") + t.name();
  keepPicture(oursPx, label + "-ours");
  keepPicture(barePx, label + "-bare");
  state.SetLabel(t.name());
  double diff = 0;
  for (size_t i = 0; i < oursPx.size(); ++i) diff += std::abs(int(oursPx[i]) - int(barePx[i]));
  using clock = std::chrono::steady_clock;
  std::vector<double> oursMs, bareMs;
  for (auto _ : state) {
    auto a = clock::now();
    ours.draw(root, vp);
    t.finish();
    auto b = clock::now();
    bare.draw();
    t.finish();
    auto c = clock::now();
    oursMs.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    bareMs.push_back(std::chrono::duration<double, std::milli>(c - b).count());
  }
  state.counters["pieces"] = double(pieces);
  state.counters["ours_ms"] = median(oursMs);
  state.counters["bare_ms"] = median(bareMs);
  state.counters["ratio"] = median(bareMs) > 0 ? median(oursMs) / median(bareMs) : 0;
  state.counters["mean_diff"] = diff / double(oursPx.size());
}
BENCHMARK(BM_RenderAgainstBareSdl)
    ->ArgNames({"stage", "busiest", "accelerated"})
    ->Args({3, 1, 0})
    ->Args({1, 0, 0})
    ->Args({3, 1, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
