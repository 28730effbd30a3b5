#include "platform/sdl/renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "platform/detail/state.hpp"
#include "platform/files.hpp"
#include "platform/imagesize.hpp"
#include "platform/log.hpp"
#include "platform/memory.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/pngtexture.hpp"
#include "platform/sdl/text.hpp"

namespace pf::sdl {

// Drawing state inherited down the tree. drawNode builds a new one per object from the parent's,
// so siblings do not affect each other. The tint's own alpha is folded into alpha, and colour()
// ignores tint.a.
struct Renderer::Ctx {
  Affine m;  // local units to output pixels
  float alpha = 1;
  Color tint;
};

namespace {

// Pictures already reported missing in this run.
struct MissingPictures {
  std::set<std::string> files;
};

// Scales first, then rotates by degrees, then moves to x, y. With y pointing down a positive
// rotation turns clockwise: at 90 degrees and scale 1, local (1, 0) lands at (0, 1) from the
// object's position.
Affine localTransform(const DisplayObject& o) {
  if (o.rotation == 0) return {o.xScale, 0, 0, o.yScale, o.x, o.y};
  double rad = o.rotation * std::numbers::pi / 180.0;
  float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  return {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
}

// What shows where nothing is drawn: the letterbox bars, and what a fading scene fades towards.
constexpr SDL_Color kClear{0, 0, 0, 255};

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color colour(const Color& fill, const Color& tint, float alpha) {
  return {byte(fill.r * tint.r), byte(fill.g * tint.g), byte(fill.b * tint.b), byte(fill.a * alpha)};
}

// The anchor is the local origin, as a fraction of the size: width 100 with anchorX 0.5 spans -50
// to 50, with anchorX 0 it spans 0 to 100.
Bounds anchoredBox(const DisplayObject& o, float w, float h) {
  return {-o.anchorX * w, -o.anchorY * h, (1 - o.anchorX) * w, (1 - o.anchorY) * h};
}

// The part of a texture a quad shows: texture coordinates for geometry, and the pixel rectangle for a
// copy when whole pixels bound the part.
struct Source {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool whole = true;     // the whole texture
  bool copyable = true;  // whole, or bounded by whole pixels
  SDL_Rect px{};         // the part in pixels, when not whole and copyable
};

// One edge of a texture part in pixels: a whole pixel as it is; else, when the line of pixels it cuts
// through and the one beyond are clear, the enclosing whole pixel and how far past the edge that is.
// Lower edges round down and upper ones up; lines past the texture count as clear.
bool wholeEdge(double edge, bool upper, const std::vector<bool>& clear, long& px, double& beyond) {
  px = std::lround(edge);
  beyond = 0;
  if (std::fabs(edge - static_cast<double>(px)) <= 1e-3) return true;
  px = static_cast<long>(upper ? std::ceil(edge) : std::floor(edge));
  beyond = std::fabs(static_cast<double>(px) - edge);
  auto isClear = [&](long line) { return line < 0 || line >= long(clear.size()) || clear[size_t(line)]; };
  const long cut = upper ? px - 1 : px, next = upper ? px : px - 1;
  return !clear.empty() && isClear(cut) && isClear(next);
}

// The part [u0, u1] x [v0, v1] of a w x h texture. A copy can draw it when its edges are whole pixels,
// or when they cut only through clear lines: then the copy takes the enclosing pixels, and grow says
// how far the drawn box reaches past the part on each side (left, top, right, bottom), in parts of it.
Source part(double u0, double v0, double u1, double v1, int w, int h, const std::vector<bool>& clearColumns,
            const std::vector<bool>& clearRows, float grow[4]) {
  Source s{float(u0), float(v0), float(u1), float(v1), false, false, {}};
  const double edges[4] = {u0 * w, v0 * h, u1 * w, v1 * h};
  const std::vector<bool>* lines[4] = {&clearColumns, &clearRows, &clearColumns, &clearRows};
  long px[4];
  double beyond[4];
  for (int i = 0; i < 4; ++i)
    if (!wholeEdge(edges[i], i >= 2, *lines[i], px[i], beyond[i])) return s;
  if (px[0] < 0 || px[1] < 0 || px[2] > w || px[3] > h || px[2] <= px[0] || px[3] <= px[1]) return s;
  for (int i = 0; i < 4; ++i) grow[i] = static_cast<float>(beyond[i] / (edges[i % 2 + 2] - edges[i % 2]));
  s.copyable = true;
  s.px = {int(px[0]), int(px[1]), int(px[2] - px[0]), int(px[3] - px[1])};
  return s;
}

// Fully transparent columns and rows of a picture with an alpha channel. Pictures of 4 bytes a pixel
// (what PNG files decode to) are read where they are, others through an RGBA copy.
void clearLines(SDL_Surface* s, std::vector<bool>& columns, std::vector<bool>& rows) {
  const SDL_PixelFormat* f = s->format;
  if (!f->Amask) return;
  if (f->BytesPerPixel != 4) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    clearLines(rgba, columns, rows);
    SDL_FreeSurface(rgba);
    return;
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  columns.assign(size_t(s->w), true);
  rows.assign(size_t(s->h), true);
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 px = 0;
      std::memcpy(&px, row + 4 * size_t(x), 4);
      if (px & f->Amask) {
        columns[size_t(x)] = false;
        rows[size_t(y)] = false;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// turnedCopies: turned and mirrored rectangles go through SDL's own copy too. SDL's software renderer
// makes each such copy through temporary scaled and rotated surfaces as large as the drawn box (a
// 380 x 426 sprite at 30 degrees: 1.8 MB for the call), where its triangles draw straight from the
// texture, in less time; there they are drawn as triangles.
void drawQuad(SDL_Renderer* r, bool turnedCopies, SDL_Texture* tex, const Affine& m, const Bounds& box, SDL_Color col,
              const Source& src = {}) {
  if (col.a == 0 || box.width() <= 0 || box.height() <= 0) return;
  float sx = std::hypot(m.a, m.b);
  float det = m.a * m.d - m.b * m.c;
  if (sx < 1e-6f || std::fabs(det) < 1e-9f) return;
  float sy = det / sx;
  bool orthogonal = std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * sx * std::fabs(sy);
  const double angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
  const bool plain = angle == 0 && sy > 0;
  if (tex && src.copyable && orthogonal && (plain || turnedCopies)) {
    // A rotated, scaled and possibly mirrored rectangle of whole texture pixels: SDL's own copy.
    float ay = std::fabs(sy);
    float x0 = box.xMin * sx, y0 = sy > 0 ? box.yMin * ay : -box.yMax * ay;
    SDL_FRect dst{m.tx + x0, m.ty + y0, box.width() * sx, box.height() * ay};
    SDL_FPoint centre{-x0, -y0};
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    const SDL_Rect* from = src.whole ? nullptr : &src.px;
    if (plain) SDL_RenderCopyF(r, tex, from, &dst);
    else SDL_RenderCopyExF(r, tex, from, &dst, angle, &centre, sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  Point p[4] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}), m.apply({box.xMin, box.yMax}),
                m.apply({box.xMax, box.yMax})};
  SDL_Vertex v[4] = {{{p[0].x, p[0].y}, col, {src.u0, src.v0}},
                     {{p[1].x, p[1].y}, col, {src.u1, src.v0}},
                     {{p[2].x, p[2].y}, col, {src.u0, src.v1}},
                     {{p[3].x, p[3].y}, col, {src.u1, src.v1}}};
  static const int kIdx[6] = {0, 1, 2, 1, 3, 2};
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(r, tex, v, 4, kIdx, 6);
}

// Outline of a (rounded) box in local units, clockwise from the top left corner's arc.
std::vector<Point> outline(const Bounds& b, float radius, int segments) {
  std::vector<Point> pts;
  // A radius beyond half the shorter side is cut to that half, so opposite arcs meet but do not
  // cross. Without a radius the result is four corners; otherwise it is 4 * (segments + 1) points,
  // 12 for two segments.
  float rad = std::clamp(radius, 0.0f, std::min(b.width(), b.height()) / 2);
  if (rad <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const Point centres[4] = {{b.xMin + rad, b.yMin + rad}, {b.xMax - rad, b.yMin + rad},
                            {b.xMax - rad, b.yMax - rad}, {b.xMin + rad, b.yMax - rad}};
  for (int corner = 0; corner < 4; ++corner) {
    // The first arc starts pointing left and turns a quarter to point up; each later corner starts
    // a quarter turn further on. The straight sides are simply the gaps between one arc's last
    // point and the next arc's first.
    double start = std::numbers::pi * (1.0 + 0.5 * corner);
    for (int i = 0; i <= segments; ++i) {
      double a = start + (std::numbers::pi / 2) * i / segments;
      pts.push_back({centres[corner].x + rad * static_cast<float>(std::cos(a)),
                     centres[corner].y + rad * static_cast<float>(std::sin(a))});
    }
  }
  return pts;
}

void fillPolygon(SDL_Renderer* r, const Affine& m, const std::vector<Point>& pts, SDL_Color col) {
  if (pts.size() < 3 || col.a == 0) return;
  std::vector<SDL_Vertex> v;
  v.reserve(pts.size());
  for (auto& p : pts) {
    Point q = m.apply(p);
    v.push_back({{q.x, q.y}, col, {0, 0}});
  }
  std::vector<int> idx;
  // A fan from point 0: four points give the triangles 0, 1, 2 and 0, 2, 3. A shape with a dent
  // would be filled outside its outline.
  for (size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});  // convex
  SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// The band between two outlines with the same number of points.
void fillRing(SDL_Renderer* r, const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner,
              SDL_Color col) {
  if (outer.size() != inner.size() || outer.size() < 3 || col.a == 0) return;
  // Outer and inner points alternate, so pair i sits at indices 2 * i and 2 * i + 1. Two triangles
  // join it to the next pair, and the modulo below joins the last pair to the first to close the
  // ring.
  std::vector<SDL_Vertex> v;
  for (size_t i = 0; i < outer.size(); ++i) {
    Point a = m.apply(outer[i]), b = m.apply(inner[i]);
    v.push_back({{a.x, a.y}, col, {0, 0}});
    v.push_back({{b.x, b.y}, col, {0, 0}});
  }
  std::vector<int> idx;
  int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    idx.insert(idx.end(), {2 * i, 2 * j, 2 * i + 1, 2 * i + 1, 2 * j, 2 * j + 1});
  }
  SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// One scale for a transform that may stretch unevenly: the root of its area factor. Scales of 2
// and 8 give 4; rotation and mirroring make no difference.
float pixelScale(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

}  // namespace

// The tighter direction decides the scale and the other gets equal bars. Content 320 by 480 in
// 1920 by 1080 pixels: min(6, 2.25) = 2.25, so it is 720 pixels wide with offsetX 600 and offsetY
// 0. A size of zero or less gives the default viewport, scale 1 without offsets.
Viewport fitContent(int pixelWidth, int pixelHeight, float contentWidth, float contentHeight) {
  Viewport vp;
  if (pixelWidth <= 0 || pixelHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) return vp;
  vp.scale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
  vp.offsetX = (pixelWidth - contentWidth * vp.scale) / 2;
  vp.offsetY = (pixelHeight - contentHeight * vp.scale) / 2;
  return vp;
}

Renderer::Renderer(SDL_Renderer* renderer, bool decodeInPlace)
    : r_(renderer), decodeInPlace_(decodeInPlace && locksTexturesInPlace(renderer)) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  turnedCopies_ = SDL_GetRendererInfo(r_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

Renderer::~Renderer() {
  for (auto& [k, p] : pictures_)
    if (p.tex) SDL_DestroyTexture(p.tex);
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
}

std::string Renderer::pictureKey(const std::string& file, files::Base base) {
  return base == files::Base::Resource ? file : std::to_string(static_cast<int>(base)) + ":" + file;
}

const Renderer::Picture& Renderer::picture(const std::string& file, files::Base base, bool sheet) {
  const std::string key = pictureKey(file, base);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  Picture& p = pictures_[key];
  p.resource = base == files::Base::Resource;
  p.lastUsed = frame_;
  std::string why = "no such file";
  auto path = files::pathFor(base, file);
  const bool found = path && files::exists(*path);
  // A picture from elsewhere (a download) reaches no decoder unless its header admits it.
  if (found && !p.resource && !display::admittedSize(file, base, &why)) {
    why += ", not decoded";
  } else if (found) {
    // On the software renderer a PNG goes straight into its texture; other pictures, and PNG files
    // that way gives up on, are decoded whole and copied into one.
    if (decodeInPlace_) {
      p.tex = decodePngTexture(r_, *path, [&](SDL_Surface* s) {
        if (sheet) clearLines(s, p.clearColumns, p.clearRows);
      });
      if (p.tex) SDL_QueryTexture(p.tex, nullptr, nullptr, &p.w, &p.h);
    }
    if (!p.tex) {
      if (SDL_Surface* s = IMG_Load(path->c_str())) {
        p.tex = SDL_CreateTextureFromSurface(r_, s);
        p.w = s->w;
        p.h = s->h;
        if (sheet) clearLines(s, p.clearColumns, p.clearRows);
        SDL_FreeSurface(s);
        if (!p.tex) why = std::string("cannot make a texture (") + SDL_GetError() + ")";
      } else {
        why = std::string("cannot read it (") + IMG_GetError() + ")";
      }
    }
    if (p.tex) {
      SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    }
  }
  if (!p.tex) {
    auto& logged = Runtime::exists() ? Runtime::current().service<MissingPictures>().files : loggedMissing_;
    if (logged.insert(file).second) log("display: picture " + file + ": " + why + "; drawn as a placeholder");
  }
  return p;
}

const Renderer::TextTexture* Renderer::textTexture(const std::string& fontName, float size, float wrapWidth,
                                                   const std::string& align, const std::string& text) {
  int px = std::max(1, static_cast<int>(std::lround(size * vp_.scale)));
  int wrapPx = wrapWidth > 0 ? std::max(1, static_cast<int>(std::ceil(wrapWidth * vp_.scale))) : 0;
  std::string key = fontName + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrapPx) + '\x1f' + align +
                    '\x1f' + text;
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TextTexture& tt = texts_[key];
  tt.lastUsed = frame_;
  // Lines break where the measurer breaks them (at the nominal size), so sizes agree; then they are drawn
  // at the pixel size (the same font object, resized).
  int nominal = std::max(1, static_cast<int>(std::lround(size)));
  TTF_Font* fc = font(fontName, nominal);
  if (!fc) return &tt;
  std::string clean = sanitizeUtf8(text);
  float k = size / static_cast<float>(nominal);
  int wrapNominal = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth / k))) : 0;
  TextLayout lay = layoutText(fc, clean, wrapNominal);
  TTF_Font* f = font(fontName, px);
  if (!f) return &tt;
  int skip = TTF_FontLineSkip(f);
  std::vector<SDL_Surface*> lines;
  int maxW = 0;
  for (auto& line : lay.lines) {
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    lines.push_back(s);
    if (s) maxW = std::max(maxW, s->w);
  }
  int w = std::max(wrapPx, maxW);
  int h = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(f);
  if (w > 0 && h > 0) {
    if (SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
      SDL_FillRect(all, nullptr, 0);
      for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        int x = align == "center" ? (w - lines[i]->w) / 2 : align == "right" ? w - lines[i]->w : 0;
        SDL_Rect at{x, static_cast<int>(i) * skip, lines[i]->w, lines[i]->h};
        SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
        SDL_BlitSurface(lines[i], nullptr, all, &at);
      }
      tt.tex = SDL_CreateTextureFromSurface(r_, all);
      tt.w = w;
      tt.h = h;
      SDL_FreeSurface(all);
      if (tt.tex) {
        SDL_SetTextureBlendMode(tt.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tt.tex, SDL_ScaleModeLinear);
      }
    }
  }
  for (auto* s : lines)
    if (s) SDL_FreeSurface(s);
  return &tt;
}

void Renderer::sweepTexts(bool undrawnNow) {
  // Texts that changed (clocks, scores) leave textures behind; drop those unused for three seconds, and
  // after a group's removal those this frame did not draw.
  if (!undrawnNow && frame_ % 30 != 0 && texts_.size() < 4096) return;
  const bool all = undrawnNow || texts_.size() >= 4096;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed < frame_ - 90 || (all && it->second.lastUsed < frame_)) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      freedBytes_ += static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// These are cache keys: a picture from outside the resource folder has its folder number in front,
// and missing pictures are included.
std::set<std::string> Renderer::cachedPictureFiles() const {
  std::set<std::string> files;
  for (const auto& [file, p] : pictures_) files.insert(file);
  return files;
}

void Renderer::sweepPictures(const Group& root, size_t unusedBudget) {
  std::unordered_set<std::string> used;
  std::vector<const DisplayObject*> stack{&root};
  while (!stack.empty()) {
    const DisplayObject* o = stack.back();
    stack.pop_back();
    if (o->kind == ObjKind::Image) {
      const auto* img = static_cast<const Image*>(o);
      used.insert(pictureKey(img->file, img->base));
    }
    if (o->kind == ObjKind::Sprite) used.insert(static_cast<const Sprite*>(o)->sheet.file);
    if (o->kind == ObjKind::Group)
      for (const auto& c : static_cast<const Group*>(o)->children()) stack.push_back(c.get());
  }
  // Unused pictures that may stay: the most recently drawn first (the smaller first among those drawn
  // last on the same frame), each that still fits the budget.
  struct Spare {
    int64_t lastUsed;
    size_t bytes;
    const std::string* key;
  };
  std::vector<Spare> spare;
  for (const auto& [key, p] : pictures_)
    if (!used.count(key) && p.resource && unusedBudget > 0)
      spare.push_back({p.lastUsed, static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4, &key});
  std::sort(spare.begin(), spare.end(), [](const Spare& a, const Spare& b) {
    return a.lastUsed != b.lastUsed ? a.lastUsed > b.lastUsed : a.bytes < b.bytes;
  });
  std::unordered_set<std::string> kept;
  size_t bytes = 0;
  for (const Spare& sp : spare) {
    if (bytes + sp.bytes > unusedBudget) continue;
    bytes += sp.bytes;
    kept.insert(*sp.key);
  }
  size_t freed = 0;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (used.count(it->first) || kept.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    freed += static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
    it = pictures_.erase(it);
  }
  freedBytes_ += freed;
}

void Renderer::draw(const Group& root, const Viewport& vp) {
  ++frame_;
  bool textsOfRemovedGroups = false, giveBack = false;
  if (Runtime::exists() && scene::purgeCount() != seenPurges_) {
    seenPurges_ = scene::purgeCount();
    seenGroupRemovals_ = display::groupRemovals();
    sweepPictures(root, 0);
    giveBack = true;  // a new scene: the heap hands back what the last one left free
  } else if (Runtime::exists() && display::groupRemovals() != seenGroupRemovals_) {
    seenGroupRemovals_ = display::groupRemovals();
    sweepPictures(root, kUnusedPictureBudget);
    textsOfRemovedGroups = true;
  }
  vp_ = vp;
  SDL_RenderSetClipRect(r_, nullptr);
  hasClip_ = false;
  SDL_SetRenderDrawColor(r_, kClear.r, kClear.g, kClear.b, kClear.a);
  SDL_RenderClear(r_);
  fading_[0] = fading_[1] = nullptr;
  if (Runtime::exists()) {
    const FadingViews f = fadingViews(rs());
    fading_[0] = f.from;
    fading_[1] = f.to;
  }
  Ctx base;
  base.m = {vp.scale, 0, 0, vp.scale, vp.offsetX, vp.offsetY};
  drawNode(root, base);
  sweepTexts(textsOfRemovedGroups);
  // Many small textures freed leave holes in the heap that it would keep.
  if (giveBack || freedBytes_ >= kGiveBackBytes) {
    freedBytes_ = 0;
    memory::giveBackFreed();
  }
}

void Renderer::drawNode(const DisplayObject& obj, const Ctx& parent) {
  if (!obj.isVisible || obj.isRemoved()) return;
  if (&obj == fading_[0] || &obj == fading_[1]) return drawFading(obj, parent);
  if (obj.alpha <= 0) return;
  drawObject(obj, parent, std::min(obj.alpha, 1.0f));
}

// The view drawn whole, then the clear colour laid at one less its alpha over all drawn so far (within
// the parent's clip): the picture it makes, faded, where drawing each piece at its alpha would let
// what the upper pieces cover show through them.
void Renderer::drawFading(const DisplayObject& view, const Ctx& parent) {
  const float level = std::clamp(view.alpha, 0.0f, 1.0f);
  if (level > 0) drawObject(view, parent, 1);
  const Uint8 cover = byte(1 - level);
  if (cover == 0) return;
  SDL_SetRenderDrawColor(r_, kClear.r, kClear.g, kClear.b, cover);
  SDL_RenderFillRect(r_, nullptr);
}

void Renderer::drawObject(const DisplayObject& obj, const Ctx& parent, float alpha) {
  Ctx c;
  c.m = parent.m * localTransform(obj);
  c.alpha = parent.alpha * alpha * obj.tint.a;
  c.tint = {parent.tint.r * obj.tint.r, parent.tint.g * obj.tint.g, parent.tint.b * obj.tint.b, 1};
  switch (obj.kind) {
    case ObjKind::Group: {
      const auto& g = static_cast<const Group&>(obj);
      bool hadClip = hasClip_;
      SDL_Rect oldClip = clip_;
      if (g.clip) {
        const Bounds& b = *g.clip;
        Point p[4] = {c.m.apply({b.xMin, b.yMin}), c.m.apply({b.xMax, b.yMin}), c.m.apply({b.xMin, b.yMax}),
                      c.m.apply({b.xMax, b.yMax})};
        float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
        for (auto& q : p) {
          x0 = std::min(x0, q.x);
          y0 = std::min(y0, q.y);
          x1 = std::max(x1, q.x);
          y1 = std::max(y1, q.y);
        }
        SDL_Rect rc{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
        rc.w = static_cast<int>(std::ceil(x1)) - rc.x;
        rc.h = static_cast<int>(std::ceil(y1)) - rc.y;
        if (hasClip_) {
          SDL_Rect both;
          if (!SDL_IntersectRect(&rc, &clip_, &both)) return;
          rc = both;
        }
        if (rc.w <= 0 || rc.h <= 0) return;
        clip_ = rc;
        hasClip_ = true;
        SDL_RenderSetClipRect(r_, &clip_);
      }
      for (const auto& child : g.children()) drawNode(*child, c);
      if (g.clip) {
        hasClip_ = hadClip;
        clip_ = oldClip;
        SDL_RenderSetClipRect(r_, hadClip ? &clip_ : nullptr);
      }
      break;
    }
    case ObjKind::Image: drawImage(static_cast<const Image&>(obj), c); break;
    case ObjKind::Sprite: drawSprite(static_cast<const Sprite&>(obj), c); break;
    case ObjKind::Rect:
    case ObjKind::RoundedRect: drawRect(static_cast<const Rect&>(obj), c); break;
    case ObjKind::Text: drawText(static_cast<const Text&>(obj), c); break;
  }
}

void Renderer::drawImage(const Image& img, const Ctx& c) {
  const Picture& p = picture(img.file, img.base);
  if (!p.tex) return drawPlaceholder(img, img.file, c);
  drawQuad(r_, turnedCopies_, p.tex, c.m, anchoredBox(img, img.width, img.height), colour({1, 1, 1, 1}, c.tint, c.alpha));
}

void Renderer::drawSprite(const Sprite& sp, const Ctx& c) {
  const Picture& p = picture(sp.sheet.file, files::Base::Resource, true);
  if (!p.tex || p.w <= 0 || p.h <= 0) return drawPlaceholder(sp, sp.sheet.file, c);
  // Frame rects are in sheet units; the sheet's content size maps them onto the picture's pixels.
  double unitsW = sp.sheet.sheetContentWidth > 0 ? sp.sheet.sheetContentWidth : p.w;
  double unitsH = sp.sheet.sheetContentHeight > 0   ? sp.sheet.sheetContentHeight
                  : sp.sheet.sheetContentWidth > 0 ? p.h * sp.sheet.sheetContentWidth / p.w
                                                   : p.h;
  Bounds f = sp.frameRect();
  float grow[4] = {};
  Source frame = part(f.xMin / unitsW, f.yMin / unitsH, f.xMax / unitsW, f.yMax / unitsH, p.w, p.h, p.clearColumns,
                      p.clearRows, grow);
  Bounds box = anchoredBox(sp, sp.width, sp.height);
  const float bw = box.width(), bh = box.height();
  box = {box.xMin - grow[0] * bw, box.yMin - grow[1] * bh, box.xMax + grow[2] * bw, box.yMax + grow[3] * bh};
  drawQuad(r_, turnedCopies_, p.tex, c.m, box, colour({1, 1, 1, 1}, c.tint, c.alpha), frame);
}

void Renderer::drawRect(const Rect& r, const Ctx& c) {
  Bounds box = anchoredBox(r, r.width, r.height);
  float radius = r.kind == ObjKind::RoundedRect ? static_cast<const RoundedRect&>(r).cornerRadius : 0;
  // About one segment per three output pixels of radius: radius 10 at scale 3 gives 10. The same
  // count serves the fill and both stroke outlines.
  int segments = std::clamp(static_cast<int>(std::ceil(radius * pixelScale(c.m) / 3)), 2, 16);
  fillPolygon(r_, c.m, outline(box, radius, segments), colour(r.fill, c.tint, c.alpha));
  if (r.strokeWidth > 0 && r.stroke.a > 0) {
    // The stroke is centred on the edge, half outside and half inside the box.
    float h = r.strokeWidth / 2;
    Bounds outer{box.xMin - h, box.yMin - h, box.xMax + h, box.yMax + h};
    Bounds inner{box.xMin + h, box.yMin + h, box.xMax - h, box.yMax - h};
    // The stroke's inner halves meet, so no hole is left and the outer shape is filled whole. A
    // box 10 wide with a stroke of 10 ends up here.
    if (inner.width() <= 0 || inner.height() <= 0) {
      fillPolygon(r_, c.m, outline(outer, radius + h, segments), colour(r.stroke, c.tint, c.alpha));
      return;
    }
    // Both outlines keep the arcs' point count, so the band pairs them up point by point.
    float ro = radius > 0 ? radius + h : 0, ri = radius > 0 ? std::max(radius - h, 0.01f) : 0;
    // The floor of 0.01 matters when the stroke eats the whole radius: at zero, outline() would
    // return four points, and fillRing draws nothing when the counts differ.
    fillRing(r_, c.m, outline(outer, ro, segments), outline(inner, ri, segments), colour(r.stroke, c.tint, c.alpha));
  }
}

void Renderer::drawText(const Text& t, const Ctx& c) {
  if (t.text().empty()) return;
  const TextTexture* tt = textTexture(t.font, t.fontSize, t.wrapWidth, t.align, t.text());
  if (!tt || !tt->tex) return;
  float w = tt->w / vp_.scale, h = tt->h / vp_.scale;
  drawQuad(r_, turnedCopies_, tt->tex, c.m, anchoredBox(t, w, h), colour(t.color, c.tint, c.alpha));
}

void Renderer::drawPlaceholder(const DisplayObject& obj, const std::string& file, const Ctx& c) {
  float w = obj.width, h = obj.height;
  if (w <= 0 || h <= 0) return;
  Bounds box = anchoredBox(obj, w, h);
  fillPolygon(r_, c.m, outline(box, 0, 0), colour({0.62f, 0.62f, 0.66f, 0.85f}, c.tint, c.alpha));
  float edge = std::min({1.5f, w / 4, h / 4});
  Bounds inner{box.xMin + edge, box.yMin + edge, box.xMax - edge, box.yMax - edge};
  fillRing(r_, c.m, outline(box, 0, 0), outline(inner, 0, 0), colour({0.25f, 0.25f, 0.3f, 1}, c.tint, c.alpha));
  float size = std::clamp(h / 4, 5.0f, 11.0f);
  const TextTexture* tt = textTexture("native.systemFont", size, std::max(w - 2 * edge, 1.0f), "center", file);
  if (!tt || !tt->tex) return;
  float tw = tt->w / vp_.scale, th = tt->h / vp_.scale;
  float cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  drawQuad(r_, turnedCopies_, tt->tex, c.m, {cx - tw / 2, cy - th / 2, cx + tw / 2, cy + th / 2},
           colour({0.1f, 0.1f, 0.12f, 1}, c.tint, c.alpha));
}

}  // namespace pf::sdl
