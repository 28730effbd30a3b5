// assetgen --recipes DIR --out DIR [--force] [--jobs N]
// Makes every file of the recipe table under the output folder. A file whose output is newer than
// its recipe file and this program is left alone. Every problem is reported with its file and entry;
// any problem makes the exit status 1, after all the good entries are made.
#include "tools/assetgen/generate.hpp"
#include "tools/assetgen/recipe.hpp"
#include "platform/files.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace assetgen {

std::string writeFileAtomic(const fs::path& target, std::string_view bytes) {
    if (!pf::files::writeFileAtomic(target.string(), bytes)) return "cannot write " + target.string();
    // Assets are for anyone to read, unlike the player's files the platform writes.
    std::error_code ec;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read, ec);
    return "";
}

std::string writeFileAtomic(const fs::path& target, const std::vector<unsigned char>& bytes) {
    return writeFileAtomic(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

std::string copyFile(const Recipe& r, const fs::path& target) {
    std::ifstream in(r.from, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return "cannot read " + r.from.string();
    return writeFileAtomic(target, bytes);
}

fs::file_time_type mtime(const fs::path& p) {
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    return ec ? fs::file_time_type::min() : t;
}

// What each file was last made from, kept beside the output, so an entry that changes or moves to
// another recipe file is made again even when no file time says so.
using Manifest = std::map<std::string, std::string>;
const char* const kManifest = ".assetgen-manifest.json";

Manifest readManifest(const fs::path& out) {
    Manifest m;
    std::ifstream in(out / kManifest);
    if (!in) return m;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return m;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) m[it.key()] = it.value().get<std::string>();
    return m;
}

void writeManifest(const fs::path& out, const Manifest& m) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : m) j[k] = v;
    std::string text = j.dump(1);
    writeFileAtomic(out / kManifest, std::vector<unsigned char>(text.begin(), text.end()));
}

bool upToDate(const Recipe& r, const fs::path& target, fs::file_time_type program, const Manifest& made) {
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) return false;
    auto was = made.find(r.out);
    if (was == made.end() || was->second != r.spec) return false;
    auto t = mtime(target);
    auto newest = std::max(program, mtime(r.recipePath));
    if (r.kind == Kind::Copy) newest = std::max(newest, mtime(r.from));
    return t > newest;
}

std::string make(const Recipe& r, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return "cannot make folder " + target.parent_path().string() + ": " + ec.message();
    if (isPicture(r.kind)) return makePicture(r, target);
    if (r.kind == Kind::Sound) return makeSound(r, target);
    return copyFile(r, target);
}

int usage() {
    std::fprintf(stderr, "usage: assetgen --recipes DIR --out DIR [--force] [--jobs N]\n");
    return 2;
}

}  // namespace
}  // namespace assetgen

int main(int argc, char** argv) {
    using namespace assetgen;
    fs::path recipes, out;
    bool force = false;
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--recipes" && i + 1 < argc) recipes = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--force") force = true;
        else if (a == "--jobs" && i + 1 < argc) jobs = unsigned(std::clamp(std::atoi(argv[++i]), 1, 64));
        else return usage();
    }
    if (recipes.empty() || out.empty()) return usage();

    auto started = std::chrono::steady_clock::now();
    Table table = readTable(recipes);
    for (const auto& p : table.problems) std::fprintf(stderr, "assetgen: error: %s\n", p.str().c_str());

    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetgen: error: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Hold the pixel formats the workers use, so that SDL keeps one shared copy of each for the whole run
    // instead of making and freeing it from several threads.
    SDL_PixelFormat* rgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    SDL_PixelFormat* argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    auto program = ec ? fs::file_time_type::max() : mtime(self);

    Manifest made = readManifest(out);
    std::vector<const Recipe*> todo;
    for (const auto& r : table.recipes) {
        if (force || !upToDate(r, out / r.out, program, made)) todo.push_back(&r);
    }
    std::atomic<size_t> next{0};
    std::mutex reportMutex;
    std::vector<Problem> failures;
    auto work = [&] {
        for (size_t i; (i = next++) < todo.size();) {
            const Recipe& r = *todo[i];
            std::string err = make(r, out / r.out);
            if (!err.empty()) {
                std::lock_guard<std::mutex> lock(reportMutex);
                failures.push_back({r.file, r.entry, err});
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned k = 1; k < std::min<size_t>(jobs, todo.size()); ++k) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    std::sort(failures.begin(), failures.end(), [](const Problem& a, const Problem& b) { return a.str() < b.str(); });
    for (const auto& p : failures) std::fprintf(stderr, "assetgen: error: %s\n", p.str().c_str());
    {
        std::set<std::string> failed;
        for (const auto& p : failures) failed.insert(p.file + "\n" + p.entry);
        Manifest now;
        for (const auto& r : table.recipes)
            if (!failed.count(r.file + "\n" + r.entry)) now[r.out] = r.spec;
        std::error_code mk;
        fs::create_directories(out, mk);
        writeManifest(out, now);
    }

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    size_t problems = table.problems.size() + failures.size();
    std::printf("assetgen: %zu files, %zu made, %zu up to date, %zu problems, %.2f s\n", table.recipes.size(),
                todo.size() - failures.size(), table.recipes.size() - todo.size(), problems, secs);
    closeFonts();
    SDL_FreeFormat(rgba);
    SDL_FreeFormat(argb);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return problems ? 1 : 0;
}
