#include "platform/sdl/text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

namespace pf::sdl {
namespace {

constexpr const char* kSystemFont = "native.systemFont";
constexpr const char* kLastResortFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One face per file, set to the size asked for last: a face costs far more than its size change.
struct Face {
  TTF_Font* font = nullptr;  // null: cannot open
  int size = 0;
};

struct FontCache {
  std::map<std::string, Face> fonts;  // by file
  std::map<std::string, std::string> byName;               // folder and name -> file ("" when none)
  std::set<std::string> logged;
  bool ready = false;

  ~FontCache() {
    for (auto& [file, face] : fonts)
      if (face.font) TTF_CloseFont(face.font);
    if (ready) TTF_Quit();
  }

  bool init() {
    // A failed start leaves ready false, so the next call tries again.
    if (!ready) ready = TTF_Init() == 0;
    return ready;
  }

  void logOnce(const std::string& key, const std::string& line) {
    if (logged.insert(key).second) log(line);
  }

  // Tries the configured file, then the system font, then the fixed path. The recursion goes one
  // level deep, because the system font's own lookup skips that branch.
  std::string fileOfName(const std::string& name) {
    std::string key = files::resourceDir() + "\n" + name;  // tests switch resource folders
    if (auto it = byName.find(key); it != byName.end()) return it->second;
    std::string chosen;
    if (auto rel = settings::fontFile(name))
      if (auto path = files::pathFor(files::Base::Resource, *rel); path && files::exists(*path)) chosen = *path;
    if (chosen.empty() && name != kSystemFont) {
      chosen = fileOfName(kSystemFont);
      logOnce("name:" + name, "text: no font file for \"" + name + "\"; using the system font");
    }
    if (chosen.empty() && name == kSystemFont && files::exists(kLastResortFont)) {
      chosen = kLastResortFont;
      logOnce("name:" + name, "text: no system font in the resource folder; using " + chosen);
    }
    byName[key] = chosen;
    return chosen;
  }

  TTF_Font* open(const std::string& file, int size) {
    auto [it, fresh] = fonts.try_emplace(file);
    Face& face = it->second;
    if (fresh) {
      face.font = TTF_OpenFont(file.c_str(), size);
      face.size = size;
      if (!face.font) logOnce("file:" + file, "text: cannot open font " + file + " (" + TTF_GetError() + ")");
    } else if (face.font && face.size != size) {
      if (TTF_SetFontSize(face.font, size) != 0) {
        logOnce("size:" + file + ":" + std::to_string(size),
                "text: cannot set font " + file + " to size " + std::to_string(size) + " (" + TTF_GetError() + ")");
        face.size = 0;  // unknown: set again next time
        return nullptr;
      }
      face.size = size;
    }
    return face.font;
  }
};

FontCache& cache() {
  static FontCache c;
  return c;
}

// Empty text and failed measurements count as 0, so wrapping treats them as fitting.
int width(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Moves at least one byte, then past continuation bytes: from the start of C3 A9 it returns 2.
size_t nextCodePoint(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Breaks one paragraph into lines no wider than wrap (pixels).
void wrapParagraph(TTF_Font* f, const std::string& para, int wrap, std::vector<std::string>& out) {
  std::string line;
  size_t pos = 0;
  // Tells "no word yet" from an empty word, which keeps leading spaces: " a" splits into "" and
  // "a" and is joined again as " a".
  bool any = false;
  while (pos <= para.size()) {
    size_t sp = para.find(' ', pos);
    std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
    // One past the end stops the loop, while a trailing space leaves pos at the end for a last
    // empty word. An empty paragraph still gives one empty line.
    pos = sp == std::string::npos ? para.size() + 1 : sp + 1;
    std::string candidate = any ? line + " " + word : word;
    if (width(f, candidate) <= wrap) {
      line = std::move(candidate);
      any = true;
      continue;
    }
    if (any) out.push_back(line);
    line = word;
    any = true;
    // A word wider than the line: cut it between characters.
    while (width(f, line) > wrap) {
      // Takes at least one character even if it is too wide alone, so the loop moves on; a single
      // overwide character stays as its own line.
      size_t cut = nextCodePoint(line, 0);
      while (cut < line.size()) {
        size_t next = nextCodePoint(line, cut);
        if (width(f, line.substr(0, next)) > wrap) break;
        cut = next;
      }
      if (cut >= line.size()) break;
      out.push_back(line.substr(0, cut));
      line = line.substr(cut);
    }
  }
  out.push_back(line);
}

}  // namespace

std::string sanitizeUtf8(std::string_view in) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  size_t i = 0, n = in.size();
  // Checks the bound first, so a sequence cut off at the end counts as bad and in[i + 1] below is
  // not read past it.
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      if (c == 0) out += kReplacement;
      else if (c == '\t') out += ' ';
      else if (c != '\r') out += static_cast<char>(c);
      ++i;
      continue;
    }
    // C0, C1 and F5 upwards get length 0, as they cannot start a valid sequence.
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool ok = len > 0;
    for (size_t k = 1; ok && k < len; ++k) ok = cont(i + k);
    if (ok && len >= 3) {
      unsigned char c1 = static_cast<unsigned char>(in[i + 1]);
      // No overlong forms, no surrogates, nothing above U+10FFFF.
      if (c == 0xE0 && c1 < 0xA0) ok = false;
      if (c == 0xED && c1 > 0x9F) ok = false;
      if (c == 0xF0 && c1 < 0x90) ok = false;
      if (c == 0xF4 && c1 > 0x8F) ok = false;
    }
    if (!ok) {
      // One mark replaces the bad byte and the continuation bytes after it: E0 80 80 becomes a
      // single mark.
      out += kReplacement;
      ++i;
      while (i < n && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    out.append(in.substr(i, len));
    i += len;
  }
  return out;
}

// Returns null when SDL_ttf or a font file is unavailable. The cache owns the font, so callers
// must not close it.
TTF_Font* font(const std::string& name, int pixelSize) {
  auto& c = cache();
  if (!c.init()) {
    c.logOnce("init", std::string("text: SDL_ttf cannot start (") + TTF_GetError() + ")");
    return nullptr;
  }
  std::string file = c.fileOfName(name.empty() ? kSystemFont : name);
  if (file.empty()) {
    c.logOnce("none", "text: no font file at all; texts are not drawn");
    return nullptr;
  }
  return c.open(file, std::clamp(pixelSize, 1, 1000));
}

// Needs a non-null font. Empty text gives one empty line, and a final newline adds another.
TextLayout layoutText(TTF_Font* f, const std::string& text, int wrapPixels) {
  TextLayout l;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrapPixels > 0) wrapParagraph(f, para, wrapPixels, l.lines);
    else l.lines.push_back(para);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  l.lineSkip = TTF_FontLineSkip(f);
  // The last line counts its full height instead of the skip: three lines with skip 20 and height
  // 18 make 58.
  l.height = static_cast<int>(l.lines.size() - 1) * l.lineSkip + TTF_FontHeight(f);
  for (auto& line : l.lines) {
    l.widths.push_back(width(f, line));
    l.maxWidth = std::max(l.maxWidth, l.widths.back());
  }
  return l;
}

Point measureText(const Text& t) {
  int size = std::max(1, static_cast<int>(std::lround(t.fontSize)));
  TTF_Font* f = font(t.font, size);
  if (!f) {
    // Without a font the size is a guess for one line, counted in bytes: 10 bytes at size 20 give
    // 110 by 24.
    float w = 0.55f * t.fontSize * static_cast<float>(t.text().size());
    return {t.wrapWidth > 0 ? t.wrapWidth : w, t.fontSize * 1.2f};
  }
  // Laid out at the nominal size; fractional sizes scale the result.
  float k = t.fontSize / static_cast<float>(size);
  int wrap = t.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(t.wrapWidth / k))) : 0;
  TextLayout l = layoutText(f, sanitizeUtf8(t.text()), wrap);
  // Wrapped text reports the wrap width even if its lines are shorter, since alignment uses all of
  // it.
  float w = t.wrapWidth > 0 ? t.wrapWidth : static_cast<float>(l.maxWidth) * k;
  return {w, static_cast<float>(l.height) * k};
}

void installTextMeasurer() { display::setTextMeasurer([](const Text& t) { return measureText(t); }); }

}  // namespace pf::sdl
