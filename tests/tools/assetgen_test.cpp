// The asset generator: its recipe checks, the files the build made from the repository's recipes,
// and the program's own behaviour on broken, repeated and incremental runs.
#include "testkit/scoped_env.hpp"
#include "tools/assetgen/recipe.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using assetgen::Kind;
using assetgen::Table;
using testsupport::TempDir;

namespace {

// Three steps up from this source file lead to the repository root, so the source tree must still
// be where it was compiled.
fs::path recipeDir() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "assetgen" / "recipes"; }

fs::path assetDir() {
    // The variable wins over the built-in folder. The program tests look for the generator beside
    // this folder, so changing it also changes which program they run.
    const char* env = std::getenv("MIRALUNE_ASSETS");
    return env ? fs::path(env) : fs::path(MIRALUNE_DEFAULT_ASSETS);
}

// The text is parsed from memory under a made-up path; only the name part matters, as problems are
// reported under it.
Table parse(const std::string& text, const std::string& name = "area.json") {
    Table t;
    assetgen::readRecipeText(text, fs::path("/recipes") / name, t);
    return t;
}

// An unreadable file gives an empty string, not an error, so an equality check between two files
// needs other proof that they exist.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& p, const std::string& text) {
    // Truncating and rewriting gives the file a new modification time even when the text is the
    // same; the incremental test below depends on that.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

// ---- Recipe checks ----

TEST(AssetRecipes, EveryBadEntryIsReportedWithFileAndEntryAndGoodOnesSurvive) {
    struct Case {
        std::string entry;
        std::string message;
    };
    const std::vector<Case> bad = {
        {R"({"out": "a.png", "kind": "sprite", "w": 4, "h": 4})", "unknown kind \"sprite\""},
        {R"({"out": "a.png", "kind": "text", "text": "A", "h": 4})", "'w' is missing"},
        {R"({"out": "a.png", "kind": "text", "text": "A", "w": 4, "h": 4, "colour": "#ffffff"})", "unknown key 'colour'"},
        {R"({"out": "a.png", "kind": "piece", "shape": "rect", "w": 4, "h": 4, "color": "#12345"})", "expected a colour"},
        {R"({"out": "../a.png", "kind": "text", "text": "A", "w": 4, "h": 4})", "must be a relative path"},
        {R"({"out": "/tmp/a.png", "kind": "text", "text": "A", "w": 4, "h": 4})", "must be a relative path"},
        {R"({"out": "a.png", "kind": "sheet", "frameW": 10.5, "frameH": 8, "frames": 2.5, "color": "#ffffff"})", "'frames' is 2.5"},
        {R"({"out": "a.jpg", "kind": "background", "top": "#000000", "bottom": "#ffffff"})", "must end in .png"},
        {R"({"out": "a.mp3", "kind": "sound", "preset": "tone", "duration": 100})", "'freq' is missing"},
        {R"({"out": "a.mp3", "kind": "sound", "preset": "click", "freq": 100})", "unknown key 'freq'"},
        {R"({"out": "a.ttf", "kind": "copy", "from": "/no/such/font.ttf"})", "no readable file"},
        {R"({"out": "a.png", "range": [1, 3], "kind": "text", "text": "{n}", "w": 4, "h": 4})", "needs \"{n}\""},
        {R"({"out": "a{n}.png", "range": [3, 1], "kind": "text", "text": "{n}", "w": 4, "h": 4})", "'range' is"},
        {R"({"out": "a{n}.png", "range": [-9223372036854775807, 9223372036854775807], "kind": "text", "text": "{n}", "w": 4, "h": 4})",
         "'range' is"},
        {R"({"out": "a.png", "kind": "text", "text": "A", "w": 0, "h": 4})", "'w' is 0"},
        {R"({"out": "a.png", "kind": "drawing", "w": 4, "h": 4, "parts": []})", "'parts' must be a non-empty array"},
        {R"({"out": "a.png", "kind": "drawing", "w": 4, "h": 4, "parts": [{"shape": "blob"}]})", "'shape' is \"blob\""},
        {R"({"out": "a.png", "kind": "drawing", "w": 4, "h": 4, "parts": [{"use": "nothing"}]})", "no drawing of that name"},
        {R"({"out": "a.png", "kind": "drawing", "w": 4, "h": 4, "parts": [{"shape": "line", "points": [[0, 0]]}]})", "needs 'points'"},
        {R"({"out": "a.png", "kind": "drawing", "w": 4, "h": 4, "parts": [{"shape": "group", "parts": [{"shape": "rect", "colour": "#fff"}]}]})",
         "part 1 1: unknown key 'colour'"},
        {R"({"out": "a.png", "kind": "drawing", "w": 4, "h": 4, "parts": [{"shape": "rect", "color": "tinted"}]})", "expected a colour or \"tint\""},
        {R"({"out": "a.png", "kind": "drawing", "frameW": 4, "frameH": 4, "frames": 2, "parts": [{"shape": "rect", "move": [1]}]})", "'move' must be [dx, dy]"},
    };
    std::string doc = R"({"assets": [{"out": "good.png", "kind": "text", "text": "ok", "w": 20, "h": 10})";
    for (const auto& c : bad) doc += ",\n" + c.entry;
    doc += R"(, {"out": "good{n}.png", "range": [1, 2], "kind": "text", "text": "{n}", "w": 5, "h": 5}]})";

    Table t = parse(doc);
    ASSERT_EQ(t.recipes.size(), 3u);
    EXPECT_EQ(t.recipes[0].out, "good.png");
    EXPECT_EQ(t.recipes[1].out, "good1.png");
    EXPECT_EQ(t.recipes[2].text, "2");
    ASSERT_EQ(t.problems.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        const auto& p = t.problems[i];
        EXPECT_EQ(p.file, "area.json");
        EXPECT_EQ(p.entry.rfind("entry " + std::to_string(i + 2), 0), 0u) << p.str();
        EXPECT_NE(p.message.find(bad[i].message), std::string::npos) << bad[i].entry << " -> " << p.str();
    }
}

TEST(AssetRecipes, BrokenFilesAndDuplicateOutputsAreReported) {
    // at(0) throws when nothing was reported, which fails the test instead of reading past the end
    // of an empty list.
    EXPECT_NE(parse("{\"assets\": [", "x.json").problems.at(0).message.find("not valid JSON"), std::string::npos);
    EXPECT_NE(parse("[1, 2]").problems.at(0).message.find("\"assets\""), std::string::npos);

    TempDir dir;
    writeText(dir.file("a.json"), R"({"assets": [{"out": "same.png", "kind": "text", "text": "A", "w": 4, "h": 4}]})");
    writeText(dir.file("b.json"), R"({"assets": [{"out": "same.png", "kind": "text", "text": "B", "w": 4, "h": 4}]})");
    Table t = assetgen::readTable(dir.path());
    ASSERT_EQ(t.recipes.size(), 1u);
    // The first file keeps the output and the second is reported. This needs the folder read with
    // a.json before b.json, an order that plain directory iteration does not promise.
    EXPECT_EQ(t.recipes[0].text, "A");
    ASSERT_EQ(t.problems.size(), 1u);
    EXPECT_EQ(t.problems[0].file, "b.json");
    EXPECT_NE(t.problems[0].message.find("already made by a.json: entry 1"), std::string::npos) << t.problems[0].str();
}

TEST(AssetRecipes, NamedDrawingsAreSharedAcrossFilesAndWrittenIntoTheirUsers) {
    TempDir dir;
    const std::string dot = R"("drawings": {"dot": [{"shape": "circle", "w": 10, "h": 10, "color": "tint"}],
                                            "loop": [{"use": "loop"}]})";
    writeText(dir.file("a.json"), "{" + dot + R"(, "assets": []})");
    writeText(dir.file("b.json"), R"({"assets": [
        {"out": "d.png", "kind": "drawing", "frameW": 20, "frameH": 20, "frames": 2, "parts": [{"use": "dot", "x": 10, "y": 10, "tint": "#ff0000"}]},
        {"out": "l.png", "kind": "drawing", "w": 20, "h": 20, "parts": [{"use": "loop"}]}]})");
    writeText(dir.file("c.json"), R"({"drawings": {"dot": [{"shape": "rect", "w": 2, "h": 2}]}, "assets": []})");
    Table t = assetgen::readTable(dir.path());
    ASSERT_EQ(t.recipes.size(), 1u);
    const auto& d = t.recipes[0];
    EXPECT_EQ(d.pixelW, 40);
    EXPECT_EQ(d.pixelH, 20);
    ASSERT_EQ(d.parts.size(), 1u);
    EXPECT_EQ(d.parts[0]["shape"], "group");
    EXPECT_EQ(d.parts[0]["parts"][0]["shape"], "circle");
    EXPECT_NE(d.spec.find("circle"), std::string::npos) << "a changed drawing must change its users' entries";
    ASSERT_EQ(t.problems.size(), 2u);
    EXPECT_EQ(t.problems[0].file, "b.json");
    EXPECT_NE(t.problems[0].message.find("more than 8 deep"), std::string::npos) << t.problems[0].str();
    EXPECT_EQ(t.problems[1].file, "c.json");
    EXPECT_NE(t.problems[1].message.find("drawing \"dot\" is already defined in a.json"), std::string::npos) << t.problems[1].str();
}

TEST(AssetRecipes, PixelSizesRoundUpAndSheetsLayOutInRowsOfCols) {
    Table t = parse(R"({"assets": [
        {"out": "go.png", "kind": "text", "text": "Go", "w": 130, "h": 48.5},
        {"out": "s1.png", "kind": "sheet", "frameW": 284.1666666666667, "frameH": 186, "frames": 6, "color": "#ffffff"},
        {"out": "s2.png", "kind": "sheet", "frameW": 10.25, "frameH": 7.5, "frames": 5, "cols": 2, "color": "#ffffff"},
        {"out": "bg.png", "kind": "background", "top": "#000000", "bottom": "#ffffff"},
        {"out": "t.mp3", "kind": "sound", "preset": "theme", "bpm": 100, "bars": 2}]})");
    // The message may index the first problem because gtest builds it only when the check fails,
    // and then the list is not empty.
    ASSERT_TRUE(t.problems.empty()) << t.problems[0].str();
    EXPECT_EQ(t.recipes[0].pixelW, 130);
    EXPECT_EQ(t.recipes[0].pixelH, 49);
    // Written out in decimal, 6 × 284.1666666666667 is a hair above 1705. Rounding up must
    // tolerate that tiny excess and not give 1706, while the real half in 48.5 above does go up to
    // 49.
    EXPECT_EQ(t.recipes[1].pixelW, 1705);
    EXPECT_EQ(t.recipes[1].pixelH, 186);
    // Five frames in two columns need three rows: 2 × 10.25 = 20.5 becomes 21 wide and 3 × 7.5 =
    // 22.5 becomes 23 high. The whole sheet is rounded, not each frame.
    EXPECT_EQ(t.recipes[2].rows, 3);
    EXPECT_EQ(t.recipes[2].pixelW, 21);
    EXPECT_EQ(t.recipes[2].pixelH, 23);
    // The background entry names no size, so this is the default one.
    EXPECT_EQ(t.recipes[3].pixelW, 320);
    EXPECT_EQ(t.recipes[3].pixelH, 568);
    // At 100 beats a minute a beat lasts 600 ms, and two bars of four beats make 8 × 600 = 4800
    // ms.
    EXPECT_DOUBLE_EQ(assetgen::nominalDurationMs(t.recipes[4]), 4800);
}

// ---- The files the build generated from the repository's recipes ----

class GeneratedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The recipes are read once for the whole suite and shared by its tests, which must leave
        // the table unchanged so that their order does not matter.
        table_ = new Table(assetgen::readTable(recipeDir()));
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }
    static Table* table_;
};
Table* GeneratedAssets::table_ = nullptr;

TEST_F(GeneratedAssets, RepositoryRecipesAreCleanAndEveryPictureHasItsPixelSize) {
    // Recipe problems are added as non-fatal failures, so one run lists them all before the files
    // are looked at.
    for (const auto& p : table_->problems) ADD_FAILURE() << p.str();
    ASSERT_FALSE(table_->recipes.empty());
    for (const auto& r : table_->recipes) {
        fs::path f = assetDir() / r.out;
        ASSERT_TRUE(fs::is_regular_file(f)) << f;
        if (assetgen::isPicture(r.kind)) {
            SDL_Surface* s = IMG_Load(f.c_str());
            ASSERT_NE(s, nullptr) << f << ": " << IMG_GetError();
            EXPECT_EQ(s->w, r.pixelW) << f;
            EXPECT_EQ(s->h, r.pixelH) << f;
            // This asks only for a format with an alpha channel, not for pixels that are
            // transparent.
            EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(s->format->format)) << f;
            SDL_FreeSurface(s);
        } else if (r.kind == Kind::Copy) {
            // A copied file must match its source byte for byte. Sounds get only the existence
            // check here; their content is decoded in a later test.
            EXPECT_EQ(slurp(f), slurp(r.from)) << f;
        }
    }
}

// Loads a generated picture as RGBA32 (freed by the caller), or fails the test.
SDL_Surface* loadRgba(const std::string& file) {
    SDL_Surface* raw = IMG_Load((assetDir() / file).c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

TEST_F(GeneratedAssets, EveryStageHasIntroTextsOfItsOwnAndAPlayBackgroundWithNoWords) {
    std::set<std::string> texts;
    for (int n = 1; n <= 18; ++n) {
        for (const char* name : {"introText.png", "introTextVn.png"}) {
            const std::string f = "Images/Stage" + std::to_string(n) + "/" + name;
            EXPECT_TRUE(texts.insert(slurp(assetDir() / f)).second) << f << " repeats another stage's intro text";
        }
        // A play background is its gradient alone: every row one colour, so no word lies behind the pieces.
        const std::string bg = "Images/Stage" + std::to_string(n) + "/bg.png";
        SDL_Surface* s = loadRgba(bg);
        ASSERT_NE(s, nullptr) << bg;
        int rowsWithMarks = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 1; x < s->w; ++x)
                if (std::memcmp(row, row + x * 4, 4) != 0) {
                    ++rowsWithMarks;
                    break;
                }
        }
        EXPECT_EQ(rowsWithMarks, 0) << bg;
        SDL_FreeSurface(s);
    }
}

TEST_F(GeneratedAssets, LoadingSheetsHaveTheirWidthsAndDistinctFrames) {
    // These numbers are written out instead of taken from the recipe table, so a change to either
    // sheet's recipe has to be made here as well.
    struct Sheet {
        const char* file;
        double frameW;
        int frames, width, height;
    };
    for (const Sheet& sh : {Sheet{"Images/home/loading.png", 456.25, 4, 1825, 89}, Sheet{"Images/home/loading2.png", 284.1666666666667, 6, 1705, 186}}) {
        SDL_Surface* raw = IMG_Load((assetDir() / sh.file).c_str());
        ASSERT_NE(raw, nullptr) << sh.file;
        // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, so offset
        // 3 below is the alpha value.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, sh.width) << sh.file;
        EXPECT_EQ(s->h, sh.height) << sh.file;
        // Frame i covers [i × frameW, (i + 1) × frameW); its whole-pixel columns must differ from every other frame's.
        std::set<std::string> seen;
        for (int i = 0; i < sh.frames; ++i) {
            // With fractional widths, columns shared by two frames are left out. For the second
            // frame of loading2, x0 is 284.17 rounded up to 285 and x1 is 568.33 rounded down to
            // 568.
            int x0 = int(std::ceil(i * sh.frameW)), x1 = int(std::floor((i + 1) * sh.frameW));
            // In that sheet each frame yields 283 columns: frame 0 is cut from 284 to 283, and
            // frame 1 runs from 285 to 568. Unequal widths would give strings of different length,
            // and a repeated picture would then pass as distinct.
            int w = std::min(x1, x0 + int(sh.frameW) - 1) - x0;  // same width for every frame
            std::string bytes;
            size_t inked = 0;
            for (int y = 0; y < s->h; ++y) {
                // Rows are stepped by pitch, since a surface may pad them beyond width × 4 bytes.
                const char* row = static_cast<const char*>(s->pixels) + y * s->pitch + x0 * 4;
                bytes.append(row, size_t(w) * 4);
                // The cast matters where char is signed: an alpha of 200 would read as -56 and not
                // count as inked.
                for (int x = 0; x < w; ++x) inked += static_cast<unsigned char>(row[x * 4 + 3]) > 128;
            }
            EXPECT_GT(inked, 100u) << sh.file << " frame " << i + 1 << " is empty";
            // insert reports false when the same bytes are already in the set, which is how a
            // repeated frame is found.
            EXPECT_TRUE(seen.insert(bytes).second) << sh.file << " frame " << i + 1 << " repeats another";
        }
        SDL_FreeSurface(s);
    }
}

TEST_F(GeneratedAssets, SoundsDecodeWithTheirLengthAndTheThemeLoopsQuietly) {
    // The driver is chosen when the audio subsystem starts, so the variable must be set first. The
    // dummy driver lets the test run without a sound device.
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", std::string("dummy"));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Lengths are computed from what the mixer reports it opened, not from what was requested. The
    // format is asserted because the samples are read as 16-bit integers.
    Mix_QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
    size_t sounds = 0;
    for (const auto& r : table_->recipes) {
        if (r.kind != Kind::Sound) continue;
        ++sounds;
        fs::path f = assetDir() / r.out;
        // A stream that begins directly with an MPEG frame header has these two bytes first, so a
        // leading ID3 tag fails the check too.
        EXPECT_EQ(slurp(f).substr(0, 2), "\xff\xfb") << f << " is no MPEG audio stream";
        Mix_Chunk* c = Mix_LoadWAV(f.c_str());
        ASSERT_NE(c, nullptr) << f << ": " << Mix_GetError();
        const auto* pcm = reinterpret_cast<const int16_t*>(c->abuf);
        // alen counts bytes, so it is divided by two bytes per sample and by the channels: 88200
        // mono bytes are 44100 frames, or 1000 ms at 44100 Hz.
        size_t frames = c->alen / (2 * size_t(channels));
        double ms = frames * 1000.0 / freq, want = assetgen::nominalDurationMs(r);
        EXPECT_NEAR(ms, want, 10) << f;  // gapless: the tag trims the encoder delay and padding
        int peak = 0;
        for (size_t i = 0; i < frames * size_t(channels); ++i) peak = std::max(peak, std::abs(int(pcm[i])));
        EXPECT_GT(peak, 3000) << f << " is nearly silent";
        if (r.preset == "theme") {
            // The loop fades in from silence and its last 5 ms are close to silence, so the seam does not click.
            size_t n = frames * size_t(channels), tailLen = size_t(freq) / 200 * size_t(channels);
            int head = 0, tail = 0;
            // Only the first four frames are looked at, as the fade-in grows louder soon after.
            // The limits scale with the sound: a peak of 20000 allows less than 1000 at either
            // end.
            for (size_t i = 0; i < size_t(channels) * 4; ++i) head = std::max(head, std::abs(int(pcm[i])));
            for (size_t i = 0; i < tailLen; ++i) tail = std::max(tail, std::abs(int(pcm[n - 1 - i])));
            EXPECT_LT(head, peak / 20) << f;
            EXPECT_LT(tail, peak / 20) << f;
        }
        // Chunks have to be freed while the mixer is still open, so this happens inside the loop,
        // before Mix_CloseAudio.
        Mix_FreeChunk(c);
    }
    // Without this count the test would pass when the recipes held no sound at all.
    EXPECT_GT(sounds, 0u);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- The generator program ----

class AssetgenProgram : public ::testing::Test {
protected:
    struct Run {
        int status;
        std::string output;
    };
    static Run run(const std::string& recipes, const std::string& out, const std::string& extra = "") {
        fs::path program = assetDir().parent_path() / "assetgen";
        // Paths stand in single quotes and so must not contain one. The extra text is left
        // unquoted so that it can carry several arguments, and error output is merged into the
        // text that is read.
        std::string cmd = "'" + program.string() + "' --recipes '" + recipes + "' --out '" + out + "' " + extra + " 2>&1";
        // A status of -1 means that the program could not be started or did not exit by itself,
        // which keeps it apart from real exit codes.
        Run r{-1, ""};
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        // pclose returns a wait status, which has to be unpacked before it can be compared with an
        // exit code.
        int st = ::pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running. Only the recipe folder is created
        // here; the generator has to make its output folders itself.
        if (!fs::exists(assetDir().parent_path() / "assetgen")) GTEST_SKIP() << "no assetgen beside " << assetDir();
        fs::create_directories(recipes());
    }
    std::string recipes() const { return dir_.file("recipes"); }
    TempDir dir_;
};

TEST_F(AssetgenProgram, BadEntriesFailTheRunAfterEveryErrorIsReportedAndGoodOnesAreMade) {
    writeText(recipes() + "/bad.json", R"({"assets": [
        {"out": "Images/fine.png", "kind": "piece", "shape": "star", "w": 20, "h": 20, "color": "#ff0000"},
        {"out": "Images/broken.png", "kind": "piece", "shape": "blob", "w": 20, "h": 20, "color": "#ff0000"},
        {"out": "Sound/broken.mp3", "kind": "sound", "preset": "tone", "freq": 5},
        {"out": "Images/tall.png", "kind": "text", "text": "12", "w": 15, "h": 25, "digitHeight": 20}]})");
    writeText(recipes() + "/worse.json", "{\"assets\": [}");
    Run r = run(recipes(), dir_.file("out"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("bad.json: entry 2 \"Images/broken.png\": 'shape' is \"blob\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad.json: entry 3 \"Sound/broken.mp3\": 'freq' is 5"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad.json: entry 3 \"Sound/broken.mp3\": 'duration' is missing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad.json: entry 4 \"Images/tall.png\": the text at digitHeight 20 is"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("worse.json: not valid JSON"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_regular_file(dir_.file("out/Images/fine.png")));
    EXPECT_FALSE(fs::exists(dir_.file("out/Images/broken.png")));
    EXPECT_FALSE(fs::exists(dir_.file("out/Images/tall.png")));
}

TEST_F(AssetgenProgram, RunsAreDeterministicAndSkipFilesNewerThanTheirRecipe) {
    const std::string recipe = R"({"assets": [
        {"out": "a/word.png", "kind": "text", "text": "perfect", "w": 100, "h": 40, "outline": "#000000"},
        {"out": "a/help.png", "kind": "text", "text": "Tap the clock\nbefore it rings", "w": 270, "h": 150, "outline": "#000000"},
        {"out": "a/sheet.png", "kind": "sheet", "frameW": 30.5, "frameH": 20, "frames": 3, "color": "#00ff00", "numbered": true},
        {"out": "a/blip.mp3", "kind": "sound", "preset": "hit"},
        {"out": "a/draw.png", "kind": "drawing", "frameW": 20, "frameH": 10, "frames": 2, "parts": [
            {"shape": "group", "x": 10, "y": 5, "tint": "#ff0000", "parts": [
                {"shape": "rect", "w": 12, "h": 6, "color": "tint", "frames": [1]},
                {"shape": "line", "points": [[-8, 0], [-4, 0]], "width": 2, "color": "#0000ff", "move": [12, 0]}]}]}]})";
    writeText(recipes() + "/area.json", recipe);
    Run first = run(recipes(), dir_.file("one"));
    ASSERT_EQ(first.status, 0) << first.output;
    Run second = run(recipes(), dir_.file("two"), "--jobs 1");
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* f : {"a/word.png", "a/help.png", "a/sheet.png", "a/blip.mp3", "a/draw.png"}) {
        EXPECT_EQ(slurp(dir_.file(std::string("one/") + f)), slurp(dir_.file(std::string("two/") + f))) << f;
    }
    // The drawing: its rect only in frame 2, tinted; its line moved 12 to the right in frame 2.
    {
        SDL_Surface* raw = IMG_Load(dir_.file("one/a/draw.png").c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* d = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_EQ(d->w, 40);
        auto px = [&](int x, int y) {
            const auto* p = static_cast<const uint8_t*>(d->pixels) + y * d->pitch + x * 4;
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(px(10, 5)[3], 0);                                  // frame 1: nothing in the middle
        EXPECT_EQ(px(4, 5), (std::array<int, 4>{0, 0, 255, 255}));   // frame 1: the line's start
        EXPECT_EQ(px(30, 5)[3], 255);                                // frame 2: the rect, in its tint
        EXPECT_EQ(px(30, 5)[0], 255);
        EXPECT_EQ(px(36, 5), (std::array<int, 4>{0, 0, 255, 255}));  // frame 2: the line, moved over the rect
        SDL_FreeSurface(d);
    }

    auto stamp = fs::last_write_time(dir_.file("one/a/word.png"));
    Run again = run(recipes(), dir_.file("one"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("0 made, 5 up to date"), std::string::npos) << again.output;
    EXPECT_EQ(fs::last_write_time(dir_.file("one/a/word.png")), stamp);

    // A removed output is made again; a changed recipe file remakes all its entries.
    fs::remove(dir_.file("two/a/blip.mp3"));
    Run refill = run(recipes(), dir_.file("two"));
    EXPECT_NE(refill.output.find("1 made, 4 up to date"), std::string::npos) << refill.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeText(recipes() + "/area.json", recipe);
    Run remake = run(recipes(), dir_.file("one"));
    EXPECT_NE(remake.output.find("5 made, 0 up to date"), std::string::npos) << remake.output;
}

TEST_F(AssetgenProgram, AnEntryMovedToAnOlderRecipeFileWithNewSizesIsMadeAgain) {
    // Both entries name the same output and differ only in size, so the width of the picture tells
    // which of them made it.
    const char* oldEntry = R"({"out": "gui/fb.png", "kind": "piece", "shape": "rect", "color": "#3366cc", "w": 60, "h": 60})";
    const char* newEntry = R"({"out": "gui/fb.png", "kind": "piece", "shape": "rect", "color": "#3366cc", "w": 70, "h": 70})";
    // The receiving file is older than the picture made from the first one.
    writeText(recipes() + "/form.json", std::string(R"({"assets": [)") + newEntry + "]}");
    writeText(recipes() + "/popup.json", std::string(R"({"assets": [)") + oldEntry + "]}");
    // Renaming keeps the modification time, so the file is still older than the picture when it
    // comes back. It is moved out of the recipe folder so that the first run does not see a
    // duplicate output.
    fs::rename(recipes() + "/form.json", dir_.file("form.json.keep"));
    Run first = run(recipes(), dir_.file("out"));
    ASSERT_EQ(first.status, 0) << first.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::remove(recipes() + "/popup.json");
    fs::rename(dir_.file("form.json.keep"), recipes() + "/form.json");
    Run moved = run(recipes(), dir_.file("out"));
    ASSERT_EQ(moved.status, 0) << moved.output;
    // By file times alone the picture is newer than form.json and would count as up to date; it
    // must be remade because its entry changed.
    EXPECT_NE(moved.output.find("1 made, 0 up to date"), std::string::npos) << moved.output;
    SDL_Surface* s = IMG_Load(dir_.file("out/gui/fb.png").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 70);
    SDL_FreeSurface(s);
}

// A sheet whose frames are not a whole number of pixels wide (or high) keeps the pixel lines around each
// frame edge clear, so no frame shows a sliver of its neighbour and each is drawn as a copy of whole pixels.
TEST_F(GeneratedAssets, FramesOfFractionalWidthKeepTheLinesAtTheirEdgesClear) {
    for (const auto& r : table_->recipes) {
        if (!assetgen::isPicture(r.kind) || r.frames < 2 || r.frameW <= 0 || r.frameH <= 0) continue;
        const int cols = r.cols > 0 ? r.cols : r.frames, rows = (r.frames + cols - 1) / cols;
        const double pxW = r.pixelW / (cols * r.frameW), pxH = r.pixelH / (rows * r.frameH);
        SDL_Surface* s = loadRgba(r.out);
        ASSERT_NE(s, nullptr) << r.out;
        auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
        auto columnClear = [&](int x) {
            for (int y = 0; x >= 0 && x < s->w && y < s->h; ++y)
                if (alpha(x, y)) return false;
            return true;
        };
        auto rowClear = [&](int y) {
            for (int x = 0; y >= 0 && y < s->h && x < s->w; ++x)
                if (alpha(x, y)) return false;
            return true;
        };
        for (int k = 1; k < cols; ++k) {
            const double e = k * r.frameW * pxW;
            if (std::fabs(e - std::round(e)) < 1e-3) continue;
            const int x = int(std::floor(e));
            EXPECT_TRUE(columnClear(x - 1) && columnClear(x) && columnClear(x + 1)) << r.out << ": drawn across the edge at x = " << e;
        }
        for (int k = 1; k < rows; ++k) {
            const double e = k * r.frameH * pxH;
            if (std::fabs(e - std::round(e)) < 1e-3) continue;
            const int y = int(std::floor(e));
            EXPECT_TRUE(rowClear(y - 1) && rowClear(y) && rowClear(y + 1)) << r.out << ": drawn across the edge at y = " << e;
        }
        SDL_FreeSurface(s);
    }
}

// Every digit of a set is one glyph height on one baseline: the inked rows of each picture, measured
// from the picture's middle, are the same for all its numbers (a set's pictures may differ in size).
TEST_F(GeneratedAssets, EveryDigitOfASetHasOneGlyphHeightAndBaseline) {
    struct Set {
        std::string prefix;
        int from, to;
    };
    for (const Set& set : {Set{"Images/gui/", 0, 9}, Set{"Images/gui/txtRound/", 1, 10}, Set{"Images/Stage7/", 0, 9}, Set{"Images/Stage7/b", 0, 19}}) {
        std::map<std::string, std::pair<double, double>> rows;  // file -> top and bottom inked row, from the middle
        for (int n = set.from; n <= set.to; ++n) {
            const std::string f = set.prefix + std::to_string(n) + ".png";
            auto recipe = std::find_if(table_->recipes.begin(), table_->recipes.end(), [&](const auto& r) { return r.out == f; });
            ASSERT_NE(recipe, table_->recipes.end()) << f;
            const std::optional<assetgen::Colour> box = recipe->bg;
            SDL_Surface* s = loadRgba(f);
            ASSERT_NE(s, nullptr) << f;
            auto px = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
            // Ink: opaque and, on a picture with a box behind its text, unlike the box.
            auto ink = [&](const uint8_t* p) {
                if (p[3] < 128) return false;
                if (!box) return true;
                return std::abs(p[0] - box->r * 255) + std::abs(p[1] - box->g * 255) + std::abs(p[2] - box->b * 255) > 90;
            };
            int top = -1, bottom = -1;
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (ink(px(x, y))) {
                        if (top < 0) top = y;
                        bottom = y;
                        break;
                    }
            rows[f] = {top - s->h / 2.0, bottom + 1 - s->h / 2.0};
            SDL_FreeSurface(s);
            ASSERT_GE(top, 0) << f << " is empty";
        }
        // A round glyph's overshoot (the top of an 8) may reach one pixel further.
        const auto& [first, ref] = *rows.begin();
        for (const auto& [f, r] : rows) {
            EXPECT_NEAR(r.first, ref.first, 1.0) << f << " starts at another height than " << first;
            EXPECT_NEAR(r.second, ref.second, 1.0) << f << " stands on another baseline than " << first;
        }
    }
}
