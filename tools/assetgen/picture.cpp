// Pictures: texts, pieces, backgrounds and sprite sheets, drawn on a float canvas with
// anti-aliased shapes and SDL_ttf text, then saved as PNG with alpha.
#include "tools/assetgen/generate.hpp"

#include "platform/png.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <sstream>

namespace assetgen {
namespace {

// Turns one picture recipe into a PNG. makePicture starts a blank canvas, passes it to the drawer
// for the recipe's kind and saves it only if no error text comes back. Drawers build shapes, each
// a membership test with a bounding box; fill samples them into coverage and Canvas::blend lays
// the colour over what is there, so later calls end up on top. Text goes another way: SDL_ttf
// renders a mask, drawText searches for the size that fits, and stamp blends the mask. Each call
// owns its canvas, while the font cache and its handles are shared by all threads and used under
// gTextMutex.
constexpr double kPi = std::numbers::pi;

struct Canvas {
    int w, h;
    std::vector<float> px;  // r, g, b, a per pixel, straight alpha
    // Zero in every channel means the canvas starts fully transparent. Pixels are stored row by
    // row from the top, so y grows downwards in all the geometry below.
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_) * 4, 0.0f) {}

    // Porter-Duff "over" of colour c at the given coverage.
    void blend(int x, int y, const Colour& c, double coverage) {
        // Pixels off the canvas are dropped, so stamp can place a mask partly outside without
        // clipping it first.
        if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0) return;
        float* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        double sa = c.a * std::min(1.0, coverage);
        double da = p[3];
        // With sa 0.5 over an opaque pixel, oa is 1 and each channel becomes the average of the
        // two. Over an empty pixel da is 0, so the colour stays as given and only alpha becomes
        // 0.5; dividing by oa is what keeps soft edges from darkening.
        double oa = sa + da * (1 - sa);
        // Both colour and pixel fully transparent would make the divisions below divide by zero.
        if (oa <= 0) return;
        p[0] = float((c.r * sa + p[0] * da * (1 - sa)) / oa);
        p[1] = float((c.g * sa + p[1] * da * (1 - sa)) / oa);
        p[2] = float((c.b * sa + p[2] * da * (1 - sa)) / oa);
        p[3] = float(oa);
    }
};

// Alpha is mixed along with the colour. t is not clamped here, so a caller whose t may leave 0 to
// 1 has to clamp it.
Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Colour darker(const Colour& c, double f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }
// The white carries c's own alpha, so mixing towards it brightens the colour without changing its
// transparency.
Colour lighter(const Colour& c, double f) { return mix(c, Colour{1, 1, 1, c.a}, f); }
// Scales the alpha the colour already has instead of replacing it: alpha 0.5 with a = 0.35 gives
// 0.175.
Colour withAlpha(Colour c, double a) {
    c.a *= a;
    return c;
}

using Inside = std::function<bool(double, double)>;
using Paint = std::function<Colour(double, double)>;

// A region: its membership test and a box that holds it.
struct Shape {
    Inside inside;
    // fill looks only at pixels touching this box. A box that is too large merely costs time, but
    // one that is too small cuts the shape off.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape none() { return {[](double, double) { return false; }, 0, 0, 0, 0}; }

// The part of a shape inside the rectangle [x0, x1) × [y0, y1).
Shape clipped(Shape s, double x0, double y0, double x1, double y1) {
    Inside in = s.inside;
    // The half-open test gives a sample on the border of two neighbouring sheet frames to just one
    // of them. The lambda holds its own copy of the inner test, since s is gone once this returns.
    return {[=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1 && in(x, y); }, std::max(s.x0, x0), std::max(s.y0, y0),
            std::min(s.x1, x1), std::min(s.y1, y1)};
}

// Fills the shape, 4 × 4 samples per pixel of its box.
void fill(Canvas& cv, const Shape& shape, const Paint& paint) {
    // Rounding outwards keeps the partly covered edge pixels: a box from 2.3 to 4.1 visits columns
    // 2, 3 and 4. The limits are then held to the canvas.
    int ix0 = std::max(0, int(std::floor(shape.x0))), iy0 = std::max(0, int(std::floor(shape.y0)));
    int ix1 = std::min(cv.w, int(std::ceil(shape.x1))), iy1 = std::min(cv.h, int(std::ceil(shape.y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of the sub-cells, at offsets 0.125, 0.375, 0.625
                    // and 0.875.
                    if (shape.inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
                }
            }
            // The paint is asked once, at the pixel's centre, and only the coverage comes from the
            // samples: 4 hits of 16 blend at 0.25.
            if (hits) cv.blend(x, y, paint(x + 0.5, y + 0.5), hits / 16.0);
        }
    }
}

void fill(Canvas& cv, const Shape& shape, const Colour& c) {
    fill(cv, shape, [&](double, double) { return c; });
}

// Even-odd test: a ray runs from the point towards larger x, and each edge it crosses flips the
// answer. It works for concave outlines such as the star.
bool inPolygon(const std::vector<std::array<double, 2>>& poly, double x, double y) {
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        // An edge counts only when its ends lie on different sides of y. That skips horizontal
        // edges, which would divide by zero, and counts a corner shared by two edges consistently.
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

// A shape centred at (cx, cy) with half sizes hw, hh.
Inside insideOf(const std::string& shape, double cx, double cy, double hw, double hh, double radius) {
    if (shape == "rect") return [=](double x, double y) { return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh; };
    if (shape == "rounded") {
        // A radius beyond the shorter half size is cut to it, giving fully round ends: half sizes
        // 10 and 4 with radius 20 use 4. drawPiece may pass a negative radius for its inner face,
        // which becomes 0, a plain rectangle.
        double r = std::clamp(radius, 0.0, std::min(hw, hh));
        return [=](double x, double y) {
            // dx and dy are measured from the centre of the nearest corner arc. Only when both are
            // positive does the point lie in a corner square, where the circle decides; elsewhere
            // the straight edges do.
            double dx = std::abs(x - cx) - (hw - r), dy = std::abs(y - cy) - (hh - r);
            if (dx > r || dy > r) return false;
            if (dx <= 0 || dy <= 0) return dx <= r && dy <= r;
            return dx * dx + dy * dy <= r * r;
        };
    }
    if (shape == "circle") {
        // The smaller half size keeps it round in an oblong box, unlike the ellipse, which
        // stretches.
        double r = std::min(hw, hh);
        return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    }
    if (shape == "ellipse") {
        return [=](double x, double y) {
            // hw and hh are divisors here; shapeAt turns away sizes of zero or less before it
            // calls this.
            double u = (x - cx) / hw, v = (y - cy) / hh;
            return u * u + v * v <= 1;
        };
    }
    std::vector<std::array<double, 2>> unit;  // in [-1, 1] × [-1, 1]
    if (shape == "star") {
        // Five points; the star's own extent (top point to lower points) is stretched to the box.
        double top = -1, bottom = std::cos(kPi / 5);
        for (int i = 0; i < 10; ++i) {
            // Even points are the tips at radius 1, odd ones the notches at 0.45, starting from
            // the top because y grows downwards.
            double a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? 0.45 : 1.0;
            double y = rr * std::sin(a);
            // The widest tips reach cos(18°), about 0.951, so dividing by it brings them to ±1.
            // Vertically, -1 stays -1 and the lowest tips at 0.809 go to 1; the upper side tips at
            // -0.309 land at about -0.236.
            unit.push_back({rr * std::cos(a) / std::cos(kPi / 10), (y - top) / (bottom - top) * 2 - 1});
        }
    } else if (shape == "triangle") {
        unit = {{0, -1}, {1, 1}, {-1, 1}};
    } else if (shape == "triangle-down") {
        unit = {{-1, -1}, {1, -1}, {0, 1}};
    } else if (shape == "diamond") {
        unit = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    } else {  // hexagon
        // Any shape name not matched above also ends up here.
        unit = {{-0.5, -1}, {0.5, -1}, {1, 0}, {0.5, 1}, {-0.5, 1}, {-1, 0}};
    }
    for (auto& p : unit) p = {cx + p[0] * hw, cy + p[1] * hh};
    return [poly = std::move(unit)](double x, double y) { return inPolygon(poly, x, y); };
}

// Sizes of zero or less give an empty shape. drawPiece relies on this: a 20 wide piece with a 12
// wide border has a face half width of -2, so no face is drawn and the border colour fills the
// piece.
Shape shapeAt(const std::string& shape, double cx, double cy, double hw, double hh, double radius) {
    if (hw <= 0 || hh <= 0) return none();
    return {insideOf(shape, cx, cy, hw, hh, radius), cx - hw, cy - hh, cx + hw, cy + hh};
}

// All points within r of the segment from a to b, which gives a stroke with round ends. t is the
// nearest place along the segment, clamped to its ends: from (0, 0) to (10, 0), the point (12, 1)
// has t 1.2, cut to 1, and lies about 2.24 away. The two ends must differ, since the squared
// length is the divisor.
Shape capsule(double ax, double ay, double bx, double by, double r) {
    Inside in = [=](double x, double y) {
        double vx = bx - ax, vy = by - ay;
        double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= r * r;
    };
    return {in, std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r};
}

// Union of the parts, under a box that holds all their boxes. At least one part is needed, as the
// first one seeds the result.
Shape any(std::vector<Shape> parts) {
    Shape u = parts.front();
    for (const auto& p : parts) {
        u.x0 = std::min(u.x0, p.x0);
        u.y0 = std::min(u.y0, p.y0);
        u.x1 = std::max(u.x1, p.x1);
        u.y1 = std::max(u.y1, p.y1);
    }
    u.inside = [parts = std::move(parts)](double x, double y) {
        for (const auto& p : parts) {
            // Each part's own box is checked first, which spares the costlier membership call for
            // most far-off samples.
            if (p.x0 <= x && x <= p.x1 && p.y0 <= y && y <= p.y1 && p.inside(x, y)) return true;
        }
        return false;
    };
    return u;
}

// Button glyphs in a square of side s centred at (cx, cy).
Shape glyphAt(const std::string& glyph, double cx, double cy, double s) {
    // Maps glyph coordinates, in units of s from the centre with v downwards, to canvas
    // coordinates; cap scales its stroke radius the same way.
    auto P = [&](double u, double v) { return std::array<double, 2>{cx + u * s, cy + v * s}; };
    auto cap = [&](double u0, double v0, double u1, double v1, double r) {
        auto a = P(u0, v0), b = P(u1, v1);
        return capsule(a[0], a[1], b[0], b[1], r * s);
    };
    if (glyph == "pause") {
        // For s = 100, each bar is 22 wide and 80 tall, and the gap between them is 18.
        return any({shapeAt("rounded", cx - 0.2 * s, cy, 0.11 * s, 0.4 * s, 0.04 * s),
                    shapeAt("rounded", cx + 0.2 * s, cy, 0.11 * s, 0.4 * s, 0.04 * s)});
    }
    if (glyph == "play") {
        std::vector<std::array<double, 2>> tri = {P(-0.3, -0.42), P(0.45, 0), P(-0.3, 0.42)};
        return {[tri](double x, double y) { return inPolygon(tri, x, y); }, cx - 0.5 * s, cy - 0.5 * s, cx + 0.5 * s, cy + 0.5 * s};
    }
    if (glyph == "x") return any({cap(-0.33, -0.33, 0.33, 0.33, 0.1), cap(-0.33, 0.33, 0.33, -0.33, 0.1)});
    // The two strokes share the point (-0.1, 0.3), and their round ends make a smooth joint there.
    // The left and right arrows are joined the same way.
    if (glyph == "check") return any({cap(-0.36, 0.02, -0.1, 0.3, 0.09), cap(-0.1, 0.3, 0.38, -0.3, 0.09)});
    if (glyph == "left") return any({cap(0.15, -0.35, -0.18, 0, 0.1), cap(-0.18, 0, 0.15, 0.35, 0.1)});
    if (glyph == "right") return any({cap(-0.15, -0.35, 0.18, 0, 0.1), cap(0.18, 0, -0.15, 0.35, 0.1)});
    // replay: a ring open at its upper right, with an arrow head at the top end pointing into the gap.
    double ro = 0.4 * s, ri = 0.26 * s;
    // The head is centred on v = -0.33, the middle of the band between the radii 0.26 and 0.4, so
    // it sits squarely on the ring's end.
    std::vector<std::array<double, 2>> head = {P(0.2, -0.33), P(-0.04, -0.52), P(-0.04, -0.14)};
    Inside in = [=](double x, double y) {
        double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
        double a = std::atan2(dy, dx);
        // With y downwards, -90° points up and -22.5° points right and slightly up; the wedge
        // between them is the gap.
        bool ring = d2 <= ro * ro && d2 >= ri * ri && !(a > -kPi / 2 && a < -kPi / 8);
        return ring || inPolygon(head, x, y);
    };
    return {in, cx - 0.55 * s, cy - 0.55 * s, cx + 0.55 * s, cy + 0.55 * s};
}

// Fonts: opened once and kept; SDL_ttf is used by one thread at a time.
std::mutex gTextMutex;

const char* fontFile(const std::string& key) {
    if (key == "dejavu") return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (key == "dejavu-bold") return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

// Owns the handles until closeFonts. A font that fails to open is not stored, so the next text
// that needs it tries again.
std::map<std::string, TTF_Font*> gFonts;

TTF_Font* font(const std::string& key, std::string& err) {
    auto it = gFonts.find(key);
    if (it != gFonts.end()) return it->second;
    // The 64 is only a starting size; the size is set again before each rendering.
    TTF_Font* f = TTF_OpenFont(fontFile(key), 64);
    if (!f) {
        err = std::string("cannot open font ") + fontFile(key) + ": " + TTF_GetError();
        return nullptr;
    }
    gFonts[key] = f;
    return f;
}

// Coverage of rendered text, one byte per pixel. The box's x1 and y1 are exclusive. A mask with a
// width but an empty box means the text rendered without ink, while width 0 means nothing was
// rendered; drawText tells the two apart.
struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> a;
    // Bounding box of the covered pixels.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Mask renderLine(TTF_Font* f, const std::string& text, int pt, int outline) {
    Mask m;
    TTF_SetFontSize(f, pt);
    TTF_SetFontOutline(f, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    // The handle is shared by later texts, so the outline is taken off before any return.
    TTF_SetFontOutline(f, 0);
    if (!s) return m;
    // Converting fixes the byte order as r, g, b, a on any machine, so alpha can be read as byte 3
    // below.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return m;
    m.w = c->w;
    m.h = c->h;
    m.a.resize(size_t(m.w) * size_t(m.h));
    // The box starts inside out, so the first inked pixel sets it, and with no ink at all empty()
    // stays true.
    m.x0 = m.w;
    m.y0 = m.h;
    SDL_LockSurface(c);
    for (int y = 0; y < m.h; ++y) {
        const auto* row = static_cast<const unsigned char*>(c->pixels) + size_t(y) * size_t(c->pitch);
        for (int x = 0; x < m.w; ++x) {
            unsigned char v = row[x * 4 + 3];
            m.a[size_t(y) * size_t(m.w) + size_t(x)] = v;
            // Very faint edge pixels are kept in the mask but do not widen the inked box that
            // sizing and centring use.
            if (v > 8) {
                m.x0 = std::min(m.x0, x);
                m.y0 = std::min(m.y0, y);
                m.x1 = std::max(m.x1, x + 1);
                m.y1 = std::max(m.y1, y + 1);
            }
        }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return m;
}

// Lines split at "\n", each centred, one line skip apart; an outlined block lines up with the
// plain one moved by (outline, outline).
Mask renderMask(TTF_Font* f, const std::string& text, int pt, int outline) {
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (lines.size() == 1) return renderLine(f, text, pt, outline);
    TTF_SetFontSize(f, pt);
    int skip = TTF_FontLineSkip(f);
    std::vector<Mask> parts;
    Mask m;
    for (const auto& line : lines) {
        // An empty line is not rendered but keeps its place, so it still takes up one line skip.
        parts.push_back(line.empty() ? Mask{} : renderLine(f, line, pt, outline));
        m.w = std::max(m.w, parts.back().w);
    }
    // With a skip of 40, three lines and an outline of 2, the height is 80 plus at least 44. A
    // taller last line enlarges it; rows of other lines that would pass the bottom are cut in the
    // copy loop.
    m.h = skip * int(lines.size() - 1) + std::max(skip + 2 * outline, parts.back().h);
    m.a.assign(size_t(m.w) * size_t(m.h), 0);
    m.x0 = m.w;
    m.y0 = m.h;
    for (size_t k = 0; k < parts.size(); ++k) {
        const Mask& p = parts[k];
        int ox = (m.w - p.w) / 2, oy = skip * int(k);
        for (int y = 0; y < p.h && oy + y < m.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                unsigned char& d = m.a[size_t(oy + y) * size_t(m.w) + size_t(ox + x)];
                // Neighbouring lines may overlap, above all when outlined. Taking the larger value
                // keeps both without overflowing the byte.
                d = std::max(d, p.a[size_t(y) * size_t(p.w) + size_t(x)]);
            }
        }
        if (!p.empty()) {
            m.x0 = std::min(m.x0, ox + p.x0);
            m.y0 = std::min(m.y0, oy + p.y0);
            m.x1 = std::max(m.x1, ox + p.x1);
            m.y1 = std::max(m.y1, oy + p.y1);
        }
    }
    return m;
}

void stamp(Canvas& cv, const Mask& m, int ox, int oy, const Colour& c) {
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            unsigned char v = m.a[size_t(y) * size_t(m.w) + size_t(x)];
            if (v) cv.blend(ox + x, oy + y, c, v / 255.0);
        }
    }
}

// The largest point size at which the digits 0 to 9 are at most `height` pixels tall, and their band
// (the rows they ink, from the top of the line) at that size.
struct DigitBand {
    int pt = 1, y0 = 0, y1 = 0;
};
DigitBand digitBand(TTF_Font* f, double height) {
    const std::string digits = "0123456789";
    const int target = std::max(1, int(std::lround(height)));
    Mask probe = renderMask(f, digits, 64, 0);
    int pt = std::clamp(int(std::lround(64.0 * target / std::max(1, probe.y1 - probe.y0))), 1, 2000);
    auto band = [&](int p) {
        Mask m = renderMask(f, digits, p, 0);
        return DigitBand{p, m.y0, m.y1};
    };
    DigitBand b = band(pt);
    while (b.y1 - b.y0 < target && b.pt < 2000) {
        DigitBand up = band(b.pt + 1);
        if (up.y1 - up.y0 > target) break;
        b = up;
    }
    while (b.y1 - b.y0 > target && b.pt > 1) b = band(b.pt - 1);
    return b;
}

// Draws text as large as fits the box (bx, by, bw, bh), centred on its inked extent. With a digit height,
// the text is drawn at the size whose digits are that tall instead, the digits' band centred in the box,
// so that every text drawn with that height has one glyph height and one baseline.
std::string drawText(Canvas& cv, const std::string& text, const std::string& fontKey, double bx, double by, double bw, double bh,
                     const Colour& colour, const std::optional<Colour>& outline, double outlineWidth, double digitHeight = 0) {
    std::lock_guard<std::mutex> lock(gTextMutex);
    std::string err;
    TTF_Font* f = font(fontKey, err);
    if (!f) return err;
    int ow = outline ? std::max(1, int(std::lround(outlineWidth))) : 0;
    if (digitHeight > 0) {
        const DigitBand band = digitBand(f, digitHeight);
        Mask body = renderMask(f, text, band.pt, 0);
        if (body.empty()) return std::string("cannot render text \"") + text + "\": " + TTF_GetError();
        const int inkW = body.x1 - body.x0 + 2 * ow, inkH = std::max(body.y1, band.y1) - std::min(body.y0, band.y0) + 2 * ow;
        if (inkW > bw + 1e-9 || inkH > bh + 1e-9) {
            std::ostringstream os;
            os << "the text at digitHeight " << digitHeight << " is " << inkW << " x " << inkH << " pixels, larger than its box " << bw << " x " << bh;
            return os.str();
        }
        int ox = int(std::lround(bx + bw / 2 - (body.x0 + body.x1) / 2.0));
        int oy = int(std::lround(by + bh / 2 - (band.y0 + band.y1) / 2.0));
        if (outline) stamp(cv, renderMask(f, text, band.pt, ow), ox - ow, oy - ow, *outline);
        stamp(cv, body, ox, oy, colour);
        return "";
    }
    Mask probe = renderMask(f, text, 64, 0);
    if (probe.empty()) return probe.w ? "" : std::string("cannot render text \"") + text + "\": " + TTF_GetError();
    double availW = bw - 2 * ow, availH = bh - 2 * ow;
    if (availW < 1 || availH < 1) return "box too small for the text outline";
    double scale = std::min(availW / (probe.x1 - probe.x0), availH / (probe.y1 - probe.y0));
    int pt = std::clamp(int(std::floor(64 * scale)), 1, 2000);
    Mask body;
    for (;;) {
        body = renderMask(f, text, pt, 0);
        bool fits = !body.empty() && body.x1 - body.x0 <= availW && body.y1 - body.y0 <= availH;
        if (fits || pt == 1) break;
        pt = std::max(1, pt - std::max(1, pt / 24));
    }
    if (body.empty()) return "";
    // Centre the inked box; the outline mask is larger by ow on every side.
    double cx = bx + bw / 2, cy = by + bh / 2;
    int ox = int(std::lround(cx - (body.x0 + body.x1) / 2.0));
    int oy = int(std::lround(cy - (body.y0 + body.y1) / 2.0));
    if (outline) {
        Mask ring = renderMask(f, text, pt, ow);
        stamp(cv, ring, ox - ow, oy - ow, *outline);
    }
    stamp(cv, body, ox, oy, colour);
    return "";
}

std::string drawTextRecipe(Canvas& cv, const Recipe& r) {
    if (r.bg) {
        fill(cv, shapeAt("rounded", r.w / 2, r.h / 2, r.w / 2, r.h / 2, r.radius), *r.bg);
    }
    // A text sized to fit keeps a margin; one of a given digit height may fill the picture.
    double pad = r.digitHeight > 0 ? 0.0 : std::max(1.0, std::round(std::min(r.w, r.h) * 0.06));
    // Keep the text clear of rounded corners: a full circle leaves its inscribed square.
    if (r.bg) pad = std::max(pad, std::min(r.radius, std::min(r.w, r.h) / 2) * 0.3);
    return drawText(cv, r.text, r.font, pad, pad, r.w - 2 * pad, r.h - 2 * pad, r.color, r.outline, r.outlineWidth, r.digitHeight);
}

std::string drawPiece(Canvas& cv, const Recipe& r) {
    // The shape fills its box at the top middle of the picture (the whole picture by default).
    double cx = r.w / 2, cy = r.shapeH / 2, hw = r.shapeW / 2, hh = r.shapeH / 2;
    Colour border = r.border ? *r.border : darker(r.color, 0.35);
    double bw = r.borderWidth;
    fill(cv, shapeAt(r.shape, cx, cy, hw, hh, r.radius), border);
    // The face: a soft vertical shade from a lighter top to the colour itself.
    Colour topC = lighter(r.color, 0.3);
    fill(cv, shapeAt(r.shape, cx, cy, hw - bw, hh - bw, r.radius - bw),
         [&](double, double y) { return mix(topC, r.color, std::clamp(y / r.shapeH, 0.0, 1.0)); });
    double side = std::min(r.shapeW, r.shapeH);
    Colour shade = darker(r.color, 0.5);
    if (!r.glyph.empty()) {
        double gcy = r.label.empty() ? cy : cy - r.shapeH * 0.12;
        double s = side * (r.label.empty() ? 0.62 : 0.5);
        fill(cv, glyphAt(r.glyph, cx, gcy, s), r.glyphColor);
    }
    if (!r.label.empty()) {
        double lw = r.shapeW * 0.78, lh = r.glyph.empty() ? r.shapeH * 0.5 : r.shapeH * 0.26;
        double ly = r.glyph.empty() ? cy - lh / 2 : r.shapeH * 0.7 - lh / 2;
        return drawText(cv, r.label, "comfortaa", cx - lw / 2, ly, lw, lh, r.labelColor, shade, std::max(1.0, side * 0.02));
    }
    return "";
}

std::string drawBackground(Canvas& cv, const Recipe& r) {
    for (int y = 0; y < cv.h; ++y) {
        Colour c = mix(r.top, r.bottom, cv.h > 1 ? double(y) / (cv.h - 1) : 0);
        for (int x = 0; x < cv.w; ++x) cv.blend(x, y, c, 1);
    }
    if (r.label.empty()) return "";
    Colour shade = darker(mix(r.top, r.bottom, 0.5), 0.5);
    double lw = r.w * 0.8, lh = std::min(r.h * 0.1, r.w * 0.2);
    return drawText(cv, r.label, "comfortaa", (r.w - lw) / 2, r.labelY - lh / 2, lw, lh, r.labelColor, shade, std::max(1.0, lh * 0.05));
}

std::string drawSheet(Canvas& cv, const Recipe& r) {
    const double fw = r.frameW, fh = r.frameH;
    for (int i = 0; i < r.frames; ++i) {
        const double fx = (i % r.cols) * fw, fy = (i / r.cols) * fh;
        const double cx = fx + fw / 2;
        // Everything of frame i stays inside its own (fractional) rectangle.
        auto clip = [&](const Shape& in) { return clipped(in, fx, fy, fx + fw, fy + fh); };
        if (r.bg) {
            double m = std::min(fw, fh) * 0.04;
            fill(cv, clip(shapeAt("rounded", cx, fy + fh / 2, fw / 2 - m, fh / 2 - m, std::min(fw, fh) * 0.2)), *r.bg);
        }
        const bool labelled = !r.label.empty();
        const double t = r.frames > 1 ? double(i) / (r.frames - 1) : 0.5;
        if (r.style == "slide") {
            double ty = fy + fh * (labelled ? 0.74 : 0.5);
            double dotR = std::min(fh * 0.14, fw * 0.06);
            fill(cv, clip(shapeAt("rounded", cx, ty, fw * 0.4, dotR * 0.45, dotR * 0.45)), withAlpha(r.color, 0.35));
            for (int k = 0; k < r.frames; ++k) {
                double kx = fx + fw * (0.1 + 0.8 * (r.frames > 1 ? double(k) / (r.frames - 1) : 0.5));
                if (k != i) fill(cv, clip(shapeAt("circle", kx, ty, dotR * 0.45, dotR * 0.45, 0)), withAlpha(r.color, 0.5));
            }
            double dx = fx + fw * (0.1 + 0.8 * t);
            fill(cv, clip(shapeAt("circle", dx, ty, dotR, dotR, 0)), r.color);
            if (labelled) {
                std::string e = drawText(cv, r.label, "comfortaa", fx + fw * 0.1, fy + fh * 0.08, fw * 0.8, fh * 0.46, r.labelColor,
                                         darker(r.color, 0.4), std::max(1.0, fh * 0.03));
                if (!e.empty()) return e;
            }
        } else if (r.style == "clock") {
            // A ringing alarm clock well inside the frame: face, rim, two bells, hands and legs; the
            // frames shake it from side to side, with ring marks beside the bell it leans to.
            const double s = std::min(fw, fh) * 0.27;
            const double shake = (i % 2 ? 1 : -1) * s * 0.06;
            const double ccx = cx + shake, ccy = fy + fh * 0.56;
            const Colour rim = r.color, dark = darker(r.color, 0.55), face{1, 0.99, 0.95, 1};
            for (int side : {-1, 1}) {
                const double bx = ccx + side * s * 0.72, by = ccy - s * 0.98;
                fill(cv, clip(capsule(ccx + side * s * 0.35, ccy - s * 0.8, bx, by, s * 0.07)), dark);
                fill(cv, clip(shapeAt("circle", bx, by, s * 0.34, s * 0.3, 0)), rim);
                fill(cv, clip(capsule(ccx + side * s * 0.55, ccy + s * 0.85, ccx + side * s * 0.8, ccy + s * 1.15, s * 0.08)), dark);
            }
            fill(cv, clip(capsule(ccx, ccy - s * 1.05, ccx, ccy - s * 1.3, s * 0.08)), dark);
            fill(cv, clip(shapeAt("circle", ccx, ccy, s, s, 0)), rim);
            fill(cv, clip(shapeAt("circle", ccx, ccy, s * 0.8, s * 0.8, 0)), face);
            for (int h = 0; h < 12; ++h) {
                const double a = 2 * kPi * h / 12, len = h % 3 ? 0.08 : 0.14;
                fill(cv, clip(capsule(ccx + std::sin(a) * s * (0.68 - len), ccy - std::cos(a) * s * (0.68 - len),
                                      ccx + std::sin(a) * s * 0.68, ccy - std::cos(a) * s * 0.68, s * 0.025)), dark);
            }
            fill(cv, clip(capsule(ccx, ccy, ccx + s * 0.3, ccy - s * 0.2, s * 0.05)), dark);
            fill(cv, clip(capsule(ccx, ccy, ccx - s * 0.05, ccy - s * 0.55, s * 0.035)), dark);
            fill(cv, clip(shapeAt("circle", ccx, ccy, s * 0.07, s * 0.07, 0)), rim);
            const int side = i % 2 ? 1 : -1;
            for (int k = 0; k < 3; ++k) {
                const double a = (-0.35 + 0.35 * k) + (side > 0 ? 0 : kPi);
                const double ox = ccx + side * s * 0.72, oy = ccy - s * 0.98;
                fill(cv, clip(capsule(ox + std::cos(a) * s * 0.5, oy + std::sin(a) * s * 0.5 - s * 0.1,
                                      ox + std::cos(a) * s * 0.75, oy + std::sin(a) * s * 0.75 - s * 0.1, s * 0.04)),
                     r.labelColor);
            }
        } else if (r.style == "star") {
            // A star that grows in from the centre with sparkles flying out; the last frame is the whole
            // filled star, as large as its box at the top middle of the frame, with nothing around it.
            const double cy = fy + r.shapeH / 2;
            const bool last = i == r.frames - 1;
            const double s = last ? 1.0 : 0.3 + 0.6 * t;
            const double hw = (r.shapeW / 2 - 0.5) * s, hh = (r.shapeH / 2 - 0.5) * s;
            const double alpha = last ? 1.0 : 0.45 + 0.55 * t;
            const Colour border = r.border ? *r.border : darker(r.color, 0.35);
            const double bw = std::max(1.0, std::min(fw, fh) * 0.06 * s);
            fill(cv, clip(shapeAt("star", cx, cy, hw, hh, 0)), withAlpha(border, alpha));
            const Colour topC = lighter(r.color, 0.3);
            fill(cv, clip(shapeAt("star", cx, cy, hw - bw, hh - bw, 0)), [&](double, double y) {
                return withAlpha(mix(topC, r.color, std::clamp((y - (cy - hh)) / (2 * hh), 0.0, 1.0)), alpha);
            });
            if (!last) {
                const double ring = std::min(fw, fh) * (0.22 + 0.24 * t), dotR = std::min(fw, fh) * 0.045 * (1.2 - t);
                for (int k = 0; k < 5; ++k) {
                    const double a = -kPi / 2 + kPi / 5 + 2 * kPi * k / 5;
                    fill(cv, clip(shapeAt("circle", cx + ring * std::cos(a), cy + ring * std::sin(a), dotR, dotR, 0)),
                         withAlpha(lighter(r.color, 0.5), 1 - 0.7 * t));
                }
            }
        } else {  // spin: a ring of faint dots, the frame's own dot bright
            double ccy = fy + fh * (labelled ? 0.4 : 0.5);
            double rad = std::min(fw, fh * (labelled ? 0.7 : 1.0)) * 0.32;
            double dotR = rad * 0.22;
            for (int k = 0; k < r.frames; ++k) {
                double a = -kPi / 2 + 2 * kPi * k / r.frames;
                double px = cx + rad * std::cos(a), py = ccy + rad * std::sin(a);
                bool on = k == i;
                fill(cv, clip(shapeAt("circle", px, py, on ? dotR : dotR * 0.6, on ? dotR : dotR * 0.6, 0)),
                     on ? r.color : withAlpha(r.color, 0.35));
            }
            if (labelled) {
                std::string e = drawText(cv, r.label, "comfortaa", fx + fw * 0.15, fy + fh * 0.76, fw * 0.7, fh * 0.18, r.labelColor,
                                         darker(r.color, 0.4), std::max(1.0, fh * 0.015));
                if (!e.empty()) return e;
            }
        }
        if (r.numbered) {
            double s = std::min(fw, fh) * 0.26;
            std::string e = drawText(cv, std::to_string(i + 1), "dejavu-bold", fx + s * 0.15, fy + s * 0.15, s, s, r.labelColor,
                                     darker(r.color, 0.4), std::max(1.0, s * 0.06));
            if (!e.empty()) return e;
        }
    }
    return "";
}

// ---- Drawings: parts placed by affine transforms, as the recipe's "parts" give them ----

// (x, y) -> (a x + c y + e, b x + d y + f)
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Affine then(const Affine& inner) const {  // this ∘ inner
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    std::array<double, 2> apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    Affine inverse() const {
        const double det = a * d - b * c;
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
    }
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }
    static Affine place(double x, double y, double deg, double sx, double sy) {
        const double t = deg * kPi / 180, co = std::cos(t), si = std::sin(t);
        return {co * sx, si * sx, -si * sy, co * sy, x, y};
    }
};

// A shape given in local units (its box [x0, x1] × [y0, y1]) seen through the transform.
Shape through(const Affine& T, const Shape& local) {
    const Affine inv = T.inverse();
    Inside in = local.inside;
    Shape s{[=](double x, double y) {
                auto q = inv.apply(x, y);
                return in(q[0], q[1]);
            },
            1e9, 1e9, -1e9, -1e9};
    for (double x : {local.x0, local.x1})
        for (double y : {local.y0, local.y1}) {
            auto q = T.apply(x, y);
            s.x0 = std::min(s.x0, q[0]);
            s.y0 = std::min(s.y0, q[1]);
            s.x1 = std::max(s.x1, q[0]);
            s.y1 = std::max(s.y1, q[1]);
        }
    return s;
}

// A band of half width hw along a circle of radius r from angle a0 to a1 (degrees, clockwise from +x),
// with round ends.
Shape arcBand(double r, double a0, double a1, double hw) {
    if (a1 < a0) std::swap(a0, a1);
    const double span = a1 - a0;
    const double e0 = a0 * kPi / 180, e1 = a1 * kPi / 180;
    const double x0 = r * std::cos(e0), y0 = r * std::sin(e0), x1 = r * std::cos(e1), y1 = r * std::sin(e1);
    Inside in = [=](double x, double y) {
        const double d = std::sqrt(x * x + y * y);
        if (std::abs(d - r) <= hw) {
            if (span >= 360) return true;
            double a = std::atan2(y, x) * 180 / kPi;
            while (a < a0) a += 360;
            if (a <= a1) return true;
        }
        return (x - x0) * (x - x0) + (y - y0) * (y - y0) <= hw * hw || (x - x1) * (x - x1) + (y - y1) * (y - y1) <= hw * hw;
    };
    const double R = r + hw;
    return {in, -R, -R, R, R};
}

Shape polyline(const std::vector<std::array<double, 2>>& pts, double hw) {
    std::vector<Shape> caps;
    for (size_t k = 0; k + 1 < pts.size(); ++k) caps.push_back(capsule(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], hw));
    return any(std::move(caps));
}

Shape polygon(std::vector<std::array<double, 2>> pts) {
    Shape s{nullptr, 1e9, 1e9, -1e9, -1e9};
    for (const auto& q : pts) {
        s.x0 = std::min(s.x0, q[0]);
        s.y0 = std::min(s.y0, q[1]);
        s.x1 = std::max(s.x1, q[0]);
        s.y1 = std::max(s.y1, q[1]);
    }
    s.inside = [pts = std::move(pts)](double x, double y) { return inPolygon(pts, x, y); };
    return s;
}

// A border under a fill: the whole outer shape where the fill is opaque (no seam between the two), only
// the ring outside the fill where it is see-through (so the border does not show through it).
Shape borderOf(const Shape& outer, const Shape& fillShape, const Colour& fillColour) {
    if (fillColour.a >= 1) return outer;
    Inside ia = outer.inside, ib = fillShape.inside;
    return {[=](double x, double y) { return ia(x, y) && !ib(x, y); }, outer.x0, outer.y0, outer.x1, outer.y1};
}

struct DrawState {
    Affine T;
    Colour tint{0.53, 0.53, 0.53, 1};
    double alpha = 1;
    int frame = 0;
};

class DrawingPainter {
public:
    DrawingPainter(Canvas& cv, double fx, double fy, double fw, double fh) : cv_(cv), fx_(fx), fy_(fy), fw_(fw), fh_(fh) {}

    std::string parts(const nlohmann::json& list, const DrawState& st) {
        for (const auto& p : list) {
            std::string e = part(p, st);
            if (!e.empty()) return e;
        }
        return "";
    }

private:
    static double num(const nlohmann::json& p, const char* key, double def) { return p.contains(key) ? p[key].get<double>() : def; }

    Colour colour(const nlohmann::json& v, const DrawState& st) const {
        const std::string s = v.get<std::string>();
        Colour c = s == "tint" ? st.tint : s == "tint-dark" ? darker(st.tint, 0.35) : s == "tint-light" ? lighter(st.tint, 0.4) : *detail::parseColour(s);
        return withAlpha(c, st.alpha);
    }

    void put(const Shape& s, const Colour& c) { fill(cv_, clipped(s, fx_, fy_, fx_ + fw_, fy_ + fh_), c); }

    std::string part(const nlohmann::json& p, const DrawState& parent) {
        const int i = parent.frame;
        if (p.contains("frames")) {
            bool on = false;
            for (const auto& q : p["frames"]) on = on || q.get<int>() == i;
            if (!on) return "";
        }
        double x = num(p, "x", 0), y = num(p, "y", 0);
        if (p.contains("move")) {
            x += p["move"][0].get<double>() * i;
            y += p["move"][1].get<double>() * i;
        }
        const double rot = num(p, "rot", 0) + num(p, "turn", 0) * i;
        const double grow = 1 + num(p, "grow", 0) * i;
        DrawState st = parent;
        st.alpha = parent.alpha * std::clamp(num(p, "alpha", 1) + num(p, "fade", 0) * i, 0.0, 1.0);
        if (st.alpha <= 0) return "";
        const std::string shape = p["shape"].get<std::string>();
        if (shape == "group") {
            const double sc = num(p, "scale", 1) * grow;
            const bool flip = p.contains("flip") && p["flip"].get<bool>();
            st.T = parent.T.then(Affine::place(x, y, rot, flip ? -sc : sc, sc));
            if (p.contains("tint")) st.tint = colour(p["tint"], parent);
            st.tint.a = 1;
            return parts(p["parts"], st);
        }
        const Affine T = parent.T.then(Affine::place(x, y, rot, grow, grow));
        const double w = num(p, "w", 0), h = num(p, "h", 0);
        const Colour fillC = colour(p.contains("color") ? p["color"] : nlohmann::json("tint"), st);
        const std::optional<Colour> border = p.contains("border") ? std::optional<Colour>(colour(p["border"], st)) : std::nullopt;
        const double bw = border ? num(p, "borderWidth", 2) : 0;
        if (shape == "text") {
            const double sc = T.scale();
            auto c = T.apply(0, 0);
            std::optional<Colour> outline;
            if (p.contains("outline")) outline = colour(p["outline"], st);
            return drawText(cv_, p["text"].get<std::string>(), p.contains("font") ? p["font"].get<std::string>() : "comfortaa",
                            c[0] - w * sc / 2, c[1] - h * sc / 2, w * sc, h * sc, fillC, outline, num(p, "outlineWidth", 1) * sc);
        }
        if (shape == "line" || shape == "poly") {
            std::vector<std::array<double, 2>> pts;
            for (const auto& q : p["points"]) pts.push_back({q[0].get<double>(), q[1].get<double>()});
            if (shape == "line") {
                const double hw = num(p, "width", 2) / 2;
                if (border) put(through(T, borderOf(polyline(pts, hw + bw), polyline(pts, hw), fillC)), *border);
                put(through(T, polyline(pts, hw)), fillC);
            } else {
                put(through(T, polygon(pts)), fillC);
                if (border) {
                    pts.push_back(pts.front());
                    put(through(T, polyline(pts, bw / 2)), *border);
                }
            }
            return "";
        }
        if (shape == "arc") {
            const double r = num(p, "r", 10), hw = num(p, "width", 2) / 2, a0 = num(p, "from", 0), a1 = num(p, "to", 360);
            if (border) put(through(T, borderOf(arcBand(r, a0, a1, hw + bw), arcBand(r, a0, a1, hw), fillC)), *border);
            put(through(T, arcBand(r, a0, a1, hw)), fillC);
            return "";
        }
        const double r = num(p, "r", std::min(w, h) * 0.2);
        const Shape inner = shapeAt(shape, 0, 0, w / 2 - bw, h / 2 - bw, r - bw);
        if (border) put(through(T, borderOf(shapeAt(shape, 0, 0, w / 2, h / 2, r), inner, fillC)), *border);
        put(through(T, inner), fillC);
        return "";
    }

    Canvas& cv_;
    double fx_, fy_, fw_, fh_;
};

std::string drawDrawing(Canvas& cv, const Recipe& r) {
    for (int i = 0; i < r.frames; ++i) {
        const double fx = (i % r.cols) * r.frameW, fy = (i / r.cols) * r.frameH;
        DrawState st;
        st.T = Affine::place(fx, fy, 0, 1, 1);
        st.frame = i;
        DrawingPainter painter(cv, fx, fy, r.frameW, r.frameH);
        std::string e = painter.parts(r.parts, st);
        if (!e.empty()) return e;
    }
    return "";
}

std::string savePng(const Canvas& cv, const std::filesystem::path& target) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cv.w, cv.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::string("cannot make a surface: ") + SDL_GetError();
    SDL_LockSurface(s);
    for (int y = 0; y < cv.h; ++y) {
        auto* row = static_cast<unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < cv.w; ++x) {
            const float* p = &cv.px[(size_t(y) * size_t(cv.w) + size_t(x)) * 4];
            // Clamping comes before the conversion so that no value can wrap in a byte; 0.5
            // becomes 128.
            for (int k = 0; k < 4; ++k) row[x * 4 + k] = static_cast<unsigned char>(std::lround(std::clamp(p[k], 0.0f, 1.0f) * 255));
            // An alpha that rounds to 0 can still have colour beside it; clearing it makes all
            // invisible pixels the same.
            if (row[x * 4 + 3] == 0) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
        }
    }
    SDL_UnlockSurface(s);
    auto png = pf::png::encode(s);
    // Freed before the result is checked, so the failure path releases it too.
    SDL_FreeSurface(s);
    if (!png) return std::string("cannot encode PNG: ") + IMG_GetError();
    return writeFileAtomic(target, *png);
}

}  // namespace

void closeFonts() {
    std::lock_guard<std::mutex> lock(gTextMutex);
    for (auto& [key, f] : gFonts) TTF_CloseFont(f);
    // Clearing the map keeps font() from handing out a closed handle; a later text would open its
    // font afresh.
    gFonts.clear();
}

std::string makePicture(const Recipe& r, const std::filesystem::path& target) {
    Canvas cv(r.pixelW, r.pixelH);
    std::string err;
    switch (r.kind) {
    case Kind::Text: err = drawTextRecipe(cv, r); break;
    case Kind::Piece: err = drawPiece(cv, r); break;
    case Kind::Background: err = drawBackground(cv, r); break;
    case Kind::Sheet: err = drawSheet(cv, r); break;
    case Kind::Drawing: err = drawDrawing(cv, r); break;
    default: return "not a picture";
    }
    if (!err.empty()) return err;
    return savePng(cv, target);
}

}  // namespace assetgen
