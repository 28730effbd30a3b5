// Peak resident memory (VmHWM) of the game against a bare SDL2 program holding the same pictures. Each
// scenario runs in a process of its own (miralune-peak, bench/peak/), so each peak is its own.
// BM_PeakMemory: the hub drawn; tours of every play scene, each played to its end by its bot and drawn
// every frame; the bare program, empty and holding the pictures of the tours' busiest moment. Beside
// the tours' peak against the bare program's are its parts at the peak: the game's own memory
// (anonymous mappings and heap), the libraries' pages, the program's code, each against the bare
// program's; the libraries that differ by 0.1 MB or more are printed on standard error.
// BM_PeakMemoryLists: the other-games list opened and closed many times against a loopback service,
// once with an oversized icon among ordinary ones and once with 500 ordinary items.
// Both sides run with the same allocator setting: argument 0 the game program's, 1 glibc's default.
// A scenario that does not reach its work (a list that does not arrive whole, a game that does not
// end) makes its benchmark an error, as does a list with a row count other than its items'.
// Without a display the programs use SDL's dummy drivers (the software renderer); the loopback server
// listens on testsupport::loopbackAddress() and the game's service is a closed port there.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/loopback_server.hpp"

extern char** environ;

namespace {

// One run's "key value" figures, its "part <kB> <name>" lines, and what it said went wrong.
struct Run {
  std::map<std::string, double> figures;
  std::map<std::string, double> parts;
  std::string renderer;
  std::string error;
  double operator[](const std::string& key) const {
    auto it = figures.find(key);
    return it == figures.end() ? 0 : it->second;
  }
};

// Runs the peak program with args and the extra environment, and reads what it prints.
Run run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& errFile) {
  std::vector<std::string> argv{MIRALUNE_PEAK_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> cargs, cenv;
  for (auto& a : argv) cargs.push_back(a.data());
  for (auto& e : env) cenv.push_back(e.data());
  cargs.push_back(nullptr);
  cenv.push_back(nullptr);
  Run r;
  int out[2];
  if (::pipe(out) != 0) return r.error = "no pipe", r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, cargs[0], &fa, nullptr, cargs.data(), cenv.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (rc == 0) ::waitpid(pid, &status, 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key, value, name;
    words >> key >> value;
    if (key == "renderer") r.renderer = value;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (!end || *end != '\0' || value.empty()) continue;
    if (key == "part" && (words >> name)) r.parts[name] += v;
    else if (key != "part") r.figures[key] = v;
  }
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream err(errFile);
    int failedDownloads = 0;
    for (std::string line; std::getline(err, line);) {
      if (line.rfind("miralune-peak:", 0) == 0) r.error = line;
      if (line.find("download failed") != std::string::npos) ++failedDownloads;
    }
    if (failedDownloads > 0) r.error += " (" + std::to_string(failedDownloads) + " downloads failed)";
    if (r.error.empty()) r.error = args[0] + " ended with status " + std::to_string(WEXITSTATUS(status));
  }
  return r;
}

std::string pngFile(const std::string& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; y += 16) {
    SDL_Rect band{0, y, w, 8};
    SDL_FillRect(s, &band, SDL_MapRGBA(s->format, 240, 140, 40, 255));
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

std::string listOf(int n, const std::string& base) {
  std::string json = "[";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) json += ",";
    json += "{\"Name\":\"Game " + std::to_string(i) + "\",\"Description\":\"A game of ours, number " +
            std::to_string(i) + "\",\"Icon\":\"" + base + std::to_string(i) + ".png\",\"UrlDownloadIos\":" +
            "\"https://store.test/ios\",\"UrlDownloadAndroid\":\"https://store.test/android\"}";
  }
  return json + "]";
}

// Sums of a run's parts: own (anonymous and heap), libraries, the program, the rest.
struct Parts {
  double own = 0, libraries = 0, program = 0, rest = 0;
  explicit Parts(const std::map<std::string, double>& parts) {
    for (const auto& [name, kb] : parts) {
      if (name == "[anon]" || name == "[heap]") own += kb;
      else if (name == "[program]") program += kb;
      else if (name.find(".so") != std::string::npos) libraries += kb;
      else rest += kb;
    }
  }
};

// The libraries whose pages differ between the two runs by 0.1 MB or more, the largest difference first.
void printLibraries(const std::string& what, const Run& game, const Run& bare) {
  std::vector<std::pair<double, std::string>> diff;
  std::map<std::string, double> all = game.parts;
  for (const auto& [name, kb] : bare.parts) all.try_emplace(name, 0);
  for (const auto& [name, kb] : all) {
    if (name.find(".so") == std::string::npos && name != "[program]") continue;
    const auto b = bare.parts.find(name);
    const double d = kb - (b == bare.parts.end() ? 0 : b->second);
    if (d >= 102.4 || d <= -102.4) diff.emplace_back(d, name);
  }
  std::sort(diff.begin(), diff.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(stderr, "%s, pages above the bare program's (MB):", what.c_str());
  for (const auto& [d, name] : diff) std::fprintf(stderr, " %s %+.2f;", name.c_str(), d / 1024);
  std::fprintf(stderr, "\n");
}

// What a scenario's run needs: a temporary folder, the loopback server of the lists and the device
// reports, the environment of the runs (the allocator setting, the services on loopback).
class Scenarios {
 public:
  Scenarios(benchmark::State& state) : allocator_(state.range(0) == 0 ? "game" : "default") {
    // Without a display the programs draw with SDL's dummy drivers.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_AUDIODRIVER")) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "miralune-peak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error_ = "no temporary folder";
      return;
    }
    dir_ = pattern;
    huge_ = readAll(pngFile((dir_ / "huge.png").string(), 6000, 6000));
    icon_ = readAll(pngFile((dir_ / "icon.png").string(), 114, 114));
    try {
      server_.emplace([this](const std::string& target) -> testsupport::LoopbackServer::Answer {
        const bool big = target.rfind("/big/", 0) == 0;
        if (target.find("GetMoreGame") != std::string::npos)
          return {200, big ? listOf(3, iconBase_ + "big/") : listOf(500, iconBase_ + "many/")};
        if (big && target.find("/1.png") != std::string::npos) return {200, huge_};
        return {200, icon_};
      });
    } catch (const std::exception& e) {
      error_ = e.what();
      return;
    }
    iconBase_ = server_->base() + "/icons/";
    // The hub's device reports go to this server, its service requests to a closed port of the same
    // address: nothing that listens on the default ports hears from these runs.
    env_ = {"PEAK_MALLOC=" + allocator_, "MIRALUNE_ZETHBANK=" + server_->base() + "/",
            "MIRALUNE_IP=" + testsupport::loopbackAddress(),
            "PEAK_GAME_PORT=" + std::to_string(testsupport::LoopbackServer::closedPort())};
  }
  ~Scenarios() {
    server_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  Run run(const std::vector<std::string>& args) { return ::run(args, env_, (dir_ / "stderr").string()); }
  std::string service() const { return server_->base(); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  const std::string& allocator() const { return allocator_; }
  // The first error among the runs, or the set-up's; marks the benchmark failed when there is one.
  bool failed(benchmark::State& state, std::initializer_list<const Run*> runs) {
    for (const Run* r : runs)
      if (error_.empty() && !r->error.empty()) error_ = r->error;
    if (error_.empty()) return false;
    static std::string message;  // outlives the benchmark's report
    message = error_;
    state.SkipWithError(message.c_str());
    return true;
  }

 private:
  std::string allocator_;
  std::filesystem::path dir_;
  std::string huge_, icon_, iconBase_;
  std::optional<testsupport::LoopbackServer> server_;
  std::vector<std::string> env_;
  std::string error_;
};

// The other-games list, opened and closed: 20 times with an oversized icon among 3, 8 times with 500
// items. Each opening must arrive whole.
void BM_PeakMemoryLists(benchmark::State& state) {
  Scenarios sc(state);
  if (sc.failed(state, {})) return;
  Run oversized, many;
  for (auto _ : state) {
    oversized = sc.run({"icons", sc.service() + "/big/", "20"});
    many = sc.run({"icons", sc.service() + "/many/", "8"});
  }
  if (sc.failed(state, {&oversized, &many})) return;
  if (oversized["rows"] != 3 || many["rows"] != 500)
    return state.SkipWithError("a list opened with a row count other than its items'");
  state.SetLabel(many.renderer + ", " + sc.allocator() + " allocator");
  const double mb = 1024;
  auto& c = state.counters;
  c["oversized_MB"] = oversized["peak_kb"] / mb;
  c["oversized_closed20_MB"] = oversized["rss_closed_20_kb"] / mb;
  c["hub_MB"] = many["rss_at_hub_kb"] / mb;
  c["500_MB"] = many["peak_kb"] / mb;
  c["500_open1_MB"] = many["rss_open_1_kb"] / mb;
  c["500_open1_s"] = many["open_1_ms"] / 1000;
  c["500_closed1_MB"] = many["rss_closed_1_kb"] / mb;
  c["500_closed8_MB"] = many["rss_closed_8_kb"] / mb;
}
BENCHMARK(BM_PeakMemoryLists)->ArgName("default_malloc")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The hub drawn; three tours over every stage against the bare program holding the busiest moment's
// pictures, with the parts of each at its peak.
void BM_PeakMemory(benchmark::State& state) {
  Scenarios sc(state);
  if (sc.failed(state, {})) return;
  const std::string list = sc.file("busiest.txt");
  Run tour, start, bare, bareBusy;
  for (auto _ : state) {
    start = sc.run({"start"});
    tour = sc.run({"tour", "3", list});
    bare = sc.run({"bare"});
    bareBusy = sc.run({"bare", list});
  }
  if (sc.failed(state, {&start, &tour, &bare, &bareBusy})) return;
  state.SetLabel(tour.renderer + ", " + sc.allocator() + " allocator on both sides");

  const double mb = 1024;
  auto& c = state.counters;
  c["bare_empty_MB"] = bare["peak_kb"] / mb;
  c["bare_busiest_MB"] = bareBusy["peak_kb"] / mb;
  c["start_MB"] = start["peak_kb"] / mb;
  c["tour_MB"] = tour["peak_kb"] / mb;
  for (int t = 1; t <= 3; ++t) c["tour" + std::to_string(t) + "_rss_MB"] = tour["rss_after_tour_" + std::to_string(t) + "_kb"] / mb;
  c["busiest_stage"] = tour["busiest_stage"];
  // The tours against the bare program holding the pictures of their busiest moment.
  const double base = bareBusy["peak_kb"];
  c["tour_over_bare"] = base > 0 ? tour["peak_kb"] / base : 0;
  const Parts tp(tour.parts), bp(bareBusy.parts);
  c["tour_own_MB"] = tp.own / mb;
  c["bare_own_MB"] = bp.own / mb;
  c["tour_libs_MB"] = tp.libraries / mb;
  c["bare_libs_MB"] = bp.libraries / mb;
  c["tour_program_MB"] = tp.program / mb;
  c["bare_program_MB"] = bp.program / mb;
  c["tour_rest_MB"] = tp.rest / mb;
  c["bare_rest_MB"] = bp.rest / mb;
  printLibraries(tour.renderer + ", " + sc.allocator() + " allocator, tours at their peak", tour, bareBusy);
}
BENCHMARK(BM_PeakMemory)->ArgName("default_malloc")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
