// Recipe table of the asset generator: reading, checking and expanding the JSON recipe files.
// Header-only and free of SDL so that the tests can read the same table the generator reads.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

// A default-constructed value is opaque black, which is also what a failed or missing required
// colour falls back to while the entry is being rejected.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;  // straight alpha, 0 to 1
    bool operator==(const Colour&) const = default;
};

// One problem found in the table, named by its file and entry.
struct Problem {
    std::string file;
    // When empty, str() drops the middle part: "a.json: message" instead of "a.json: entry 3:
    // message".
    std::string entry;  // empty for a problem of the whole file
    std::string message;
    std::string str() const { return file + (entry.empty() ? "" : ": " + entry) + ": " + message; }
};

enum class Kind { Text, Piece, Background, Sheet, Drawing, Sound, Copy };

// Defined by exclusion, so a kind added to the enum counts as a picture, and must end in ".png",
// until it is named here.
inline bool isPicture(Kind k) { return k != Kind::Sound && k != Kind::Copy; }

// One output file, checked and with every default filled in.
struct Recipe {
    std::filesystem::path recipePath;  // the JSON file it came from
    std::string file;                  // that file's name, for reports
    std::string entry;                 // "entry 3 \"Images/gui/0.png\"", for reports
    Kind kind = Kind::Text;
    std::string out;  // relative path under the output folder
    // Taken from the parsed JSON, not the file's text, so whitespace and key order in the recipe
    // file do not change it.
    std::string spec; // the entry as read (ranges expanded): a changed or moved entry is made again

    // Pictures: size in content units and the PNG's pixel size (rounded up).
    double w = 0, h = 0;
    // Derived from w and h through pixelsFor; for a sheet they cover the whole grid of frames.
    int pixelW = 0, pixelH = 0;

    std::string text;   // text: the words drawn
    std::string font;   // text: "comfortaa", "dejavu" or "dejavu-bold"
    std::string shape;  // piece
    std::string glyph;  // piece: optional button glyph
    std::string label;  // piece, background, sheet: optional short label
    std::string style;  // sheet: "slide", "spin", "clock" or "star"
    Colour color, labelColor, glyphColor, top, bottom;
    std::optional<Colour> outline, bg, border;
    double outlineWidth = 0, borderWidth = 0, radius = 0;
    double digitHeight = 0;  // text: the digits' height in pixels (0: the text as large as fits)
    double shapeW = 0, shapeH = 0;  // piece, star sheet: the shape's box, at the top middle of the picture or frame

    // Sheets.
    double frameW = 0, frameH = 0;
    int frames = 0, cols = 0, rows = 0;
    bool numbered = false;
    double labelY = 0;  // background: the label's centre height

    // Sounds.
    std::string preset, wave;
    // readKind overwrites durationMs with nominalDurationMs, so it is filled in for "fanfare" and
    // "theme" too, which have no 'duration' key.
    double volume = 0.8, freq = 0, freqEnd = 0, durationMs = 0;
    // Read only for "theme" and zero for the other presets, so bpm must not be used as a divisor
    // elsewhere.
    int bpm = 0, bars = 0;
    bool decay = true;

    // Copies.
    std::filesystem::path from;

    // Drawings: the parts with every "use" of a named drawing written out (a picture of one frame,
    // or of `frames` frames when it is a sheet).
    nlohmann::json parts;
};

// Named drawings that any recipe file may define under "drawings" and any drawing entry may place
// with {"use": name}; the name is known across all files of the table.
struct Drawings {
    std::map<std::string, nlohmann::json> parts;  // name -> its array of parts
    std::map<std::string, std::string> file;      // name -> the file that defines it
};

// Sheet pixel size: the frames' total extent, rounded up; a hair of floating-point error
// (284.1666666666667 × 6 = 1705.0000000000002) does not add a pixel.
inline int pixelsFor(double units) { return static_cast<int>(std::ceil(units - 1e-6)); }

// Length of a sound recipe's audio, in milliseconds.
inline double nominalDurationMs(const Recipe& r) {
    // A fixed 780 ms; no key of the entry changes it.
    if (r.preset == "fanfare") return 3 * 120 + 420;
    // Four beats to a bar: 4 bars at 120 bpm give 16 beats of 500 ms, 8000 ms. A bpm of zero would
    // divide by zero; readKind keeps it at 40 or more, even after a bad value.
    if (r.preset == "theme") return r.bars * 4 * 60000.0 / r.bpm;
    // The stored value is returned unchanged, so calling this again on a finished recipe gives the
    // same result.
    return r.durationMs;
}

namespace detail {

inline std::string colourText(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

// Accepts exactly "#rrggbb" or "#rrggbbaa" with hex digits of either case. "#ff8000" gives 255,
// 128, 0 and so r = 1, g = 0.502, b = 0, a = 1.
inline std::optional<Colour> parseColour(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    // The fourth value starts at 255, so a colour without an alpha pair is opaque.
    unsigned v[4] = {0, 0, 0, 255};
    // i steps over the digit pairs and the inner loop starts at 1 + i to pass the '#': i = 2 reads
    // characters 3 and 4 into v[1]. Seven characters give three rounds, nine give four.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned x = 0;
        for (size_t k = 1 + i; k < 3 + i; ++k) {
            char c = s[k];
            // The first digit moves up four bits before the second is added: "80" becomes 8, then
            // 8 * 16 + 0 = 128.
            x <<= 4;
            if (c >= '0' && c <= '9') x |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') x |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') x |= unsigned(c - 'A' + 10);
            else return std::nullopt;
        }
        v[i / 2] = x;
    }
    return Colour{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

// Reads the fields of one entry, collecting every problem instead of stopping at the first.
class Fields {
public:
    // Both arguments are kept by reference, so the JSON entry and the error list must outlive this
    // object.
    Fields(const nlohmann::json& j, std::vector<std::string>& errors) : j_(j), errors_(errors) {}

    // Marks the key as known even when it is absent. Every reader goes through here, which is how
    // finish() can tell a known key from a misspelt one, so a new reader must do the same.
    bool has(const char* key) {
        used_.insert(key);
        return j_.contains(key);
    }

    // On a missing or wrongly typed value the problem is recorded and an empty string returned, so
    // callers can go on and find further problems.
    std::string str(const char* key, std::optional<std::string> def = std::nullopt) {
        if (!has(key)) return missing(key, def, std::string());
        const auto& v = j_[key];
        if (!v.is_string()) return bad(key, "a text", std::string());
        return v.get<std::string>();
    }

    std::string oneOf(const char* key, const std::vector<std::string>& choices, std::optional<std::string> def = std::nullopt) {
        std::string s = str(key, def);
        // A required key that is absent was already reported by str(); returning here avoids a
        // second message about an empty value.
        if (s.empty() && !has(key) && !def) return s;
        // A default is checked against the list as well, so it must be one of the choices.
        if (std::find(choices.begin(), choices.end(), s) == choices.end()) {
            std::string list;
            for (const auto& c : choices) list += (list.empty() ? "" : ", ") + c;
            errors_.push_back("'" + std::string(key) + "' is \"" + s + "\", expected one of: " + list);
        }
        return s;
    }

    // Bounds are inclusive. After a problem the result is lo, which keeps later arithmetic on the
    // value within range; the entry itself is rejected because of the recorded error.
    double num(const char* key, double lo, double hi, std::optional<double> def = std::nullopt) {
        if (!has(key)) return missing(key, def, lo);
        const auto& v = j_[key];
        if (!v.is_number()) return bad(key, "a number", lo);
        double d = v.get<double>();
        // Both comparisons are false for NaN, so the range test alone would let it through.
        if (!std::isfinite(d) || d < lo || d > hi) {
            std::ostringstream os;
            os << "'" << key << "' is " << v.dump() << ", expected a number from " << lo << " to " << hi;
            errors_.push_back(os.str());
            return lo;
        }
        return d;
    }

    int integer(const char* key, int lo, int hi, std::optional<int> def = std::nullopt) {
        if (!has(key)) return missing(key, def, lo);
        const auto& v = j_[key];
        // A float without a fraction counts as whole: 12.0 is read as 12, while 12.5 is reported.
        if (!v.is_number_integer() && !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>())) {
            return bad(key, "a whole number", lo);
        }
        // The range is compared as a double before the cast, since converting a value beyond int's
        // range would be undefined.
        double d = v.get<double>();
        if (d < lo || d > hi) {
            errors_.push_back("'" + std::string(key) + "' is " + v.dump() + ", expected a whole number from " +
                              std::to_string(lo) + " to " + std::to_string(hi));
            return lo;
        }
        return static_cast<int>(d);
    }

    // The value under key as it is (null when missing), for readers of nested data.
    const nlohmann::json& raw(const char* key) {
        static const nlohmann::json null;
        return has(key) ? j_[key] : null;
    }

    bool boolean(const char* key, bool def) {
        if (!has(key)) return def;
        const auto& v = j_[key];
        if (!v.is_boolean()) return bad(key, "true or false", def);
        return v.get<bool>();
    }

    // optColour() goes first and reports a malformed value itself, so only an absent key without a
    // default adds a message here.
    Colour colour(const char* key, std::optional<std::string> def = std::nullopt) {
        auto c = optColour(key);
        if (c) return *c;
        // Dereferenced without a check: def must be a colour that parseColour accepts.
        if (!has(key) && def) return *parseColour(*def);
        if (!has(key)) errors_.push_back("'" + std::string(key) + "' is missing");
        return Colour{};
    }

    std::optional<Colour> optColour(const char* key) {
        if (!has(key)) return std::nullopt;
        const auto& v = j_[key];
        // A value that is no string ends up as nullopt too, so it gets the same message as a
        // malformed colour.
        auto c = v.is_string() ? parseColour(v.get<std::string>()) : std::nullopt;
        if (!c) errors_.push_back("'" + std::string(key) + "' is " + v.dump() + ", expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return c;
    }

    // Reports every key that no reader asked for: a misspelt key is an error, not a silent default.
    void finish() {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (!used_.count(it.key())) errors_.push_back("unknown key '" + it.key() + "'");
        }
    }

private:
    // With a default, absence is silent and the default is returned as it is, without the caller's
    // range check.
    template <class T, class D>
    T missing(const char* key, const std::optional<D>& def, T fallback) {
        if (def) return static_cast<T>(*def);
        errors_.push_back("'" + std::string(key) + "' is missing");
        return fallback;
    }
    // Only for keys that are present: it looks the value up in the const JSON object to quote it
    // in the message.
    template <class T>
    T bad(const char* key, const char* what, T fallback) {
        errors_.push_back("'" + std::string(key) + "' is " + j_[key].dump() + ", expected " + what);
        return fallback;
    }

    const nlohmann::json& j_;
    std::vector<std::string>& errors_;
    std::set<std::string> used_;
};

// Checks the text only and touches no file. "Images/gui/0.png" passes; "a//b", "./a" and "a/../b"
// do not, so these spellings cannot hide two entries with the same output from the text comparison
// in readTable.
inline bool safeRelativePath(const std::string& p) {
    // The trailing slash needs its own test, since getline yields no empty last part for "a/".
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find('\\') != std::string::npos) return false;
    if (p.find('\0') != std::string::npos) return false;
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first, otherwise the subtraction would wrap around for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Replaces "{n}" in every text of the entry.
inline nlohmann::json substitute(const nlohmann::json& j, const std::string& n) {
    // Only string values change, not keys, and the result stays a string. A numeric field
    // therefore cannot follow n: "{n}" there is still a text and num() reports it.
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The search resumes behind the inserted text: with n = 12, "a{n}_{n}" becomes "a12_{n}"
        // and then "a12_12".
        for (size_t pos = 0; (pos = s.find("{n}", pos)) != std::string::npos; pos += n.size()) s.replace(pos, 3, n);
        return s;
    }
    if (j.is_object()) {
        nlohmann::json o = nlohmann::json::object();
        for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = substitute(it.value(), n);
        return o;
    }
    if (j.is_array()) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : j) a.push_back(substitute(e, n));
        return a;
    }
    return j;
}

inline void readKind(Recipe& r, Fields& f, std::vector<std::string>& errs) {
    auto size = [&](std::optional<double> dw, std::optional<double> dh) {
        r.w = f.num("w", 1, 4096, dw);
        r.h = f.num("h", 1, 4096, dh);
        r.pixelW = pixelsFor(r.w);
        r.pixelH = pixelsFor(r.h);
    };
    // Sheets: frames laid out in rows of `cols`, the picture their whole extent.
    auto frameGrid = [&] {
        r.frameW = f.num("frameW", 1, 4096);
        r.frameH = f.num("frameH", 1, 4096);
        r.frames = f.integer("frames", 1, 1024);
        r.cols = f.integer("cols", 1, 1024, r.frames);
        if (r.cols > r.frames) errs.push_back("'cols' is more than 'frames'");
        r.rows = (r.frames + r.cols - 1) / std::max(1, r.cols);
        r.w = r.frameW * r.cols;
        r.h = r.frameH * r.rows;
        r.pixelW = pixelsFor(r.w);
        r.pixelH = pixelsFor(r.h);
        if (r.pixelW > 16384 || r.pixelH > 16384) errs.push_back("sheet is larger than 16384 pixels");
    };
    switch (r.kind) {
    case Kind::Text:
        r.text = f.str("text");
        if (f.has("text") && r.text.empty()) errs.push_back("'text' is empty");
        size(std::nullopt, std::nullopt);
        r.color = f.colour("color", "#ffffff");
        r.outline = f.optColour("outline");
        r.outlineWidth = f.num("outlineWidth", 0, 64, std::max(1.0, std::round(std::min(r.w, r.h) * 0.05)));
        r.bg = f.optColour("bg");
        r.radius = f.num("radius", 0, 2048, std::min(r.w, r.h) * 0.25);
        r.font = f.oneOf("font", {"comfortaa", "dejavu", "dejavu-bold"}, std::string("comfortaa"));
        r.digitHeight = f.num("digitHeight", 0, 4096, 0.0);
        break;
    case Kind::Piece:
        r.shape = f.oneOf("shape", {"rect", "rounded", "circle", "ellipse", "star", "triangle", "triangle-down", "diamond", "hexagon"});
        size(std::nullopt, std::nullopt);
        r.color = f.colour("color");
        r.border = f.optColour("border");
        r.borderWidth = f.num("borderWidth", 0, 512, std::max(1.0, std::round(std::min(r.w, r.h) * 0.06)));
        r.radius = f.num("radius", 0, 2048, std::min(r.w, r.h) * 0.2);
        r.label = f.str("label", std::string());
        r.labelColor = f.colour("labelColor", "#ffffff");
        if (f.has("glyph")) r.glyph = f.oneOf("glyph", {"pause", "replay", "x", "play", "check", "left", "right"});
        r.glyphColor = f.colour("glyphColor", "#ffffff");
        r.shapeW = f.num("shapeW", 1, r.w, r.w);
        r.shapeH = f.num("shapeH", 1, r.h, r.h);
        break;
    case Kind::Background:
        size(320.0, 568.0);
        r.top = f.colour("top");
        r.bottom = f.colour("bottom");
        r.label = f.str("label", std::string());
        r.labelColor = f.colour("labelColor", "#ffffff");
        r.labelY = f.num("labelY", 0, r.h, r.h / 2);
        break;
    case Kind::Sheet: {
        frameGrid();
        r.color = f.colour("color");
        r.bg = f.optColour("bg");
        r.label = f.str("label", std::string());
        r.labelColor = f.colour("labelColor", "#ffffff");
        r.style = f.oneOf("style", {"slide", "spin", "clock", "star"}, std::string("slide"));
        r.border = f.optColour("border");
        r.numbered = f.boolean("numbered", false);
        if (r.style == "star") {
            r.shapeW = f.num("shapeW", 1, r.frameW, r.frameW);
            r.shapeH = f.num("shapeH", 1, r.frameH, r.frameH);
        }
        break;
    }
    case Kind::Drawing:
        if (f.has("frameW") || f.has("frames")) {
            frameGrid();
        } else {
            size(std::nullopt, std::nullopt);
            r.frameW = r.w;
            r.frameH = r.h;
            r.frames = r.cols = r.rows = 1;
        }
        r.parts = f.raw("parts");
        if (!r.parts.is_array() || r.parts.empty()) errs.push_back("'parts' must be a non-empty array of parts");
        break;
    case Kind::Sound: {
        r.preset = f.oneOf("preset", {"click", "fanfare", "tick", "theme", "tone", "noise", "hit"});
        r.volume = f.num("volume", 0.01, 1, 0.8);
        const std::string& p = r.preset;
        // Each preset reads only its own fields, so a field it ignores is reported as unknown.
        if (p == "tone") {
            r.freq = f.num("freq", 20, 20000);
            r.freqEnd = f.num("freqEnd", 20, 20000, r.freq);
            r.durationMs = f.num("duration", 10, 60000);
            r.wave = f.oneOf("wave", {"sine", "square", "triangle", "saw"}, std::string("sine"));
        } else if (p == "noise") {
            r.durationMs = f.num("duration", 10, 60000);
            r.decay = f.boolean("decay", true);
        } else if (p == "click" || p == "tick" || p == "hit") {
            double def = p == "click" ? 90 : p == "tick" ? 50 : 220;
            r.durationMs = f.num("duration", 20, 2000, def);
        } else if (p == "theme") {
            r.bpm = f.integer("bpm", 40, 240, 120);
            r.bars = f.integer("bars", 1, 64, 4);
        }
        r.durationMs = nominalDurationMs(r);
        break;
    }
    case Kind::Copy: {
        std::string from = f.str("from");
        r.from = from;
        std::error_code ec;
        if (!from.empty() && (!r.from.is_absolute() || !std::filesystem::is_regular_file(r.from, ec))) {
            errs.push_back("'from' \"" + from + "\" is no readable file (an absolute path is expected)");
        }
        break;
    }
    }
}

// Checks a drawing's parts and writes out every {"use": name} as a group of that drawing's parts
// (with the use's own placement, scale, tint and frame fields). Problems name the part by its path.
inline nlohmann::json expandParts(const nlohmann::json& parts, const Drawings& drawings, std::vector<std::string>& errs,
                                  const std::string& where = "part", int depth = 0) {
    using nlohmann::json;
    static const std::set<std::string> shapes = {"rect", "rounded", "circle", "ellipse", "star", "triangle", "triangle-down",
                                                 "diamond", "hexagon", "poly", "line", "arc", "text", "group"};
    static const std::set<std::string> numbers = {"x", "y", "w", "h", "r", "width", "from", "to", "borderWidth", "rot",
                                                  "outlineWidth", "scale", "alpha", "turn", "grow", "fade"};
    static const std::set<std::string> colours = {"color", "border", "outline", "tint"};
    static const std::set<std::string> others = {"shape", "points", "text", "font", "parts", "flip", "use", "frames", "move", "note"};
    json out = json::array();
    if (!parts.is_array()) {
        errs.push_back(where + ": 'parts' must be an array");
        return out;
    }
    if (depth > 8) {
        errs.push_back(where + ": drawings are used more than 8 deep (a drawing that uses itself?)");
        return out;
    }
    int k = 0;
    for (const auto& part : parts) {
        const std::string at = where + " " + std::to_string(++k);
        if (!part.is_object()) {
            errs.push_back(at + ": expected an object");
            continue;
        }
        json p = part;
        for (auto it = part.begin(); it != part.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (numbers.count(key)) {
                if (!v.is_number() || !std::isfinite(v.get<double>())) errs.push_back(at + ": '" + key + "' is " + v.dump() + ", expected a number");
            } else if (colours.count(key)) {
                const bool word = v.is_string() && (v == "tint" || v == "tint-dark" || v == "tint-light");
                if (!word && !(v.is_string() && parseColour(v.get<std::string>())))
                    errs.push_back(at + ": '" + key + "' is " + v.dump() + ", expected a colour or \"tint\", \"tint-dark\", \"tint-light\"");
            } else if (!others.count(key)) {
                errs.push_back(at + ": unknown key '" + key + "'");
            }
        }
        auto pointList = [](const json& v) {
            if (!v.is_array() || v.size() < 2) return false;
            for (const auto& q : v)
                if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number()) return false;
            return true;
        };
        if (part.contains("move") && !(part["move"].is_array() && part["move"].size() == 2 && part["move"][0].is_number() && part["move"][1].is_number()))
            errs.push_back(at + ": 'move' must be [dx, dy]");
        if (part.contains("frames")) {
            bool ok = part["frames"].is_array();
            for (const auto& q : part["frames"]) ok = ok && q.is_number_integer() && q.get<int>() >= 0;
            if (!ok) errs.push_back(at + ": 'frames' must be an array of frame numbers from 0");
        }
        if (part.contains("flip") && !part["flip"].is_boolean()) errs.push_back(at + ": 'flip' must be true or false");
        if (part.contains("use")) {
            const json& u = part["use"];
            auto d = u.is_string() ? drawings.parts.find(u.get<std::string>()) : drawings.parts.end();
            if (d == drawings.parts.end()) {
                errs.push_back(at + ": 'use' is " + u.dump() + ", no drawing of that name");
                continue;
            }
            if (part.contains("shape") || part.contains("parts")) errs.push_back(at + ": a 'use' takes no 'shape' or 'parts'");
            p.erase("use");
            p["shape"] = "group";
            p["parts"] = expandParts(d->second, drawings, errs, at + " (" + u.get<std::string>() + ")", depth + 1);
            out.push_back(std::move(p));
            continue;
        }
        const std::string shape = part.contains("shape") && part["shape"].is_string() ? part["shape"].get<std::string>() : "";
        if (!shapes.count(shape)) {
            errs.push_back(at + ": 'shape' is " + (part.contains("shape") ? part["shape"].dump() : std::string("missing")) +
                           ", expected one of rect, rounded, circle, ellipse, star, triangle, triangle-down, diamond, hexagon, poly, line, arc, text, group");
            continue;
        }
        if ((shape == "poly" || shape == "line") && !(part.contains("points") && pointList(part["points"])))
            errs.push_back(at + ": a " + shape + " needs 'points' [[x, y], ...] (two or more)");
        if (shape == "text" && !(part.contains("text") && part["text"].is_string() && !part["text"].empty()))
            errs.push_back(at + ": a text needs 'text'");
        if (part.contains("font") && !(part["font"] == "comfortaa" || part["font"] == "dejavu" || part["font"] == "dejavu-bold"))
            errs.push_back(at + ": 'font' is " + part["font"].dump() + ", expected comfortaa, dejavu or dejavu-bold");
        if (shape == "group") p["parts"] = expandParts(part.contains("parts") ? part["parts"] : json(), drawings, errs, at, depth + 1);
        out.push_back(std::move(p));
    }
    return out;
}

// Takes the "drawings" of one recipe file into the table's names; a name defined by two files is a problem.
inline void collectDrawings(const nlohmann::json& doc, const std::string& file, Drawings& drawings, std::vector<Problem>& problems) {
    if (!doc.contains("drawings")) return;
    const auto& d = doc["drawings"];
    if (!d.is_object()) {
        problems.push_back({file, "", "\"drawings\" must be an object of name: [parts]"});
        return;
    }
    for (auto it = d.begin(); it != d.end(); ++it) {
        auto was = drawings.file.find(it.key());
        if (was != drawings.file.end()) {
            if (was->second != file) problems.push_back({file, "", "drawing \"" + it.key() + "\" is already defined in " + was->second});
            continue;
        }
        if (!it.value().is_array()) {
            problems.push_back({file, "", "drawing \"" + it.key() + "\" must be an array of parts"});
            continue;
        }
        drawings.parts[it.key()] = it.value();
        drawings.file[it.key()] = file;
    }
}

}  // namespace detail

// The checked table of every recipe file in a folder (its *.json files, in name order).
struct Table {
    std::vector<Recipe> recipes;
    std::vector<Problem> problems;
    Drawings drawings;
};

// Reads one recipe file's text; `name` is used in reports.
inline void readRecipeText(const std::string& text, const std::filesystem::path& path, Table& table) {
    using nlohmann::json;
    const std::string name = path.filename().string();
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions only to learn where it broke.
        std::string where;
        try {
            json again = json::parse(text);
        } catch (const json::parse_error& e) {
            where = e.what();
        }
        table.problems.push_back({name, "", "not valid JSON: " + where});
        return;
    }
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        table.problems.push_back({name, "", "expected an object with an array \"assets\""});
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "assets" && it.key() != "note" && it.key() != "drawings") table.problems.push_back({name, "", "unknown key '" + it.key() + "'"});
    }
    detail::collectDrawings(doc, name, table.drawings, table.problems);
    static const std::map<std::string, Kind> kinds = {{"text", Kind::Text},   {"piece", Kind::Piece}, {"background", Kind::Background},
                                                      {"sheet", Kind::Sheet}, {"drawing", Kind::Drawing}, {"sound", Kind::Sound},
                                                      {"copy", Kind::Copy}};
    int index = 0;
    for (const auto& raw : doc["assets"]) {
        ++index;
        std::string id = "entry " + std::to_string(index);
        if (!raw.is_object()) {
            table.problems.push_back({name, id, "expected an object"});
            continue;
        }
        if (raw.contains("out") && raw["out"].is_string()) id += " \"" + raw["out"].get<std::string>() + "\"";

        // A "range": [from, to] entry stands for one entry per whole number n, "{n}" replaced in its texts.
        std::vector<std::pair<std::string, json>> expanded;
        if (raw.contains("range")) {
            const auto& rg = raw["range"];
            auto bound = [](const json& v) { return v.is_number_integer() && std::abs(v.get<double>()) <= 1e6; };
            if (!rg.is_array() || rg.size() != 2 || !bound(rg[0]) || !bound(rg[1]) || rg[0].get<long>() > rg[1].get<long>() ||
                rg[1].get<long>() - rg[0].get<long>() > 1000) {
                table.problems.push_back({name, id, "'range' is " + rg.dump() + ", expected [from, to] with whole numbers from <= to"});
                continue;
            }
            json body = raw;
            body.erase("range");
            if (!body.contains("out") || !body["out"].is_string() || body["out"].get<std::string>().find("{n}") == std::string::npos) {
                table.problems.push_back({name, id, "a ranged entry needs \"{n}\" in its 'out'"});
                continue;
            }
            for (long n = rg[0].get<long>(); n <= rg[1].get<long>(); ++n) {
                expanded.emplace_back(id + " (n=" + std::to_string(n) + ")", detail::substitute(body, std::to_string(n)));
            }
        } else {
            expanded.emplace_back(id, raw);
        }

        for (auto& [entryId, j] : expanded) {
            std::vector<std::string> errs;
            detail::Fields f(j, errs);
            Recipe r;
            r.recipePath = path;
            r.file = name;
            r.entry = entryId;
            r.spec = j.dump();
            f.has("note");
            std::string kind = f.str("kind");
            auto k = kinds.find(kind);
            if (f.has("kind") && k == kinds.end()) {
                errs.push_back("unknown kind \"" + kind + "\" (text, piece, background, sheet, drawing, sound, copy)");
            }
            r.out = f.str("out");
            if (f.has("out") && !detail::safeRelativePath(r.out)) {
                errs.push_back("'out' \"" + r.out + "\" must be a relative path inside the output folder");
            }
            if (k != kinds.end()) {
                r.kind = k->second;
                detail::readKind(r, f, errs);
                if (r.kind == Kind::Drawing && r.parts.is_array()) {
                    r.parts = detail::expandParts(r.parts, table.drawings, errs);
                    r.spec = j.dump() + r.parts.dump();  // a changed shared drawing remakes its users
                }
                if (isPicture(r.kind) && !detail::endsWith(r.out, ".png")) errs.push_back("a picture's 'out' must end in .png");
                if (r.kind == Kind::Sound && !detail::endsWith(r.out, ".mp3")) errs.push_back("a sound's 'out' must end in .mp3");
                f.finish();
            }
            if (errs.empty()) {
                table.recipes.push_back(std::move(r));
            } else {
                for (auto& e : errs) table.problems.push_back({name, entryId, e});
            }
        }
    }
}

// Reads every *.json file of `dir`, then reports outputs that two entries claim.
inline Table readTable(const std::filesystem::path& dir) {
    Table table;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        table.problems.push_back({dir.string(), "", "no such recipe folder"});
        return table;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::filesystem::path, std::string>> texts;
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!in) {
            table.problems.push_back({p.filename().string(), "", "cannot be read"});
            continue;
        }
        texts.emplace_back(p, ss.str());
    }
    // Named drawings first, so an entry may use one from any file; their problems are reported when the
    // file itself is read.
    std::vector<Problem> reportedLater;
    for (const auto& [p, text] : texts) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_object()) detail::collectDrawings(doc, p.filename().string(), table.drawings, reportedLater);
    }
    for (const auto& [p, text] : texts) readRecipeText(text, p, table);
    // The first claim is kept; the others are reported.
    std::map<std::string, std::string> seen;
    std::vector<Recipe> unique;
    for (auto& r : table.recipes) {
        auto [it, fresh] = seen.emplace(r.out, r.file + ": " + r.entry);
        if (fresh) {
            unique.push_back(std::move(r));
        } else {
            table.problems.push_back({r.file, r.entry, "'out' \"" + r.out + "\" is already made by " + it->second});
        }
    }
    table.recipes = std::move(unique);
    return table;
}

}  // namespace assetgen
