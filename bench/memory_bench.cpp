// Peak resident memory (VmHWM) of the game against a bare SDL2 program holding the same pictures. Each
// scenario runs in a process of its own (miralune-peak, bench/peak/), so each peak is its own:
// - the other-games list opened and closed many times against a loopback service, once with an
//   oversized icon among ordinary ones and once with 500 ordinary items;
// - tours of every play scene, each played to its end by its bot and drawn every frame;
// - the bare program, empty and holding the pictures of the tour's busiest scene.
// Without a display the programs use SDL's dummy drivers (the software renderer).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/loopback_server.hpp"
#include "testkit/scoped_env.hpp"

extern char** environ;

namespace {

using Figures = std::map<std::string, double>;

// Runs the peak program with args and reads its "key value" lines.
Figures run(const std::vector<std::string>& args) {
  std::vector<std::string> argv{MIRALUNE_PEAK_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, cargs[0], &fa, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; rc == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (rc == 0) ::waitpid(pid, &status, 0);
  Figures f;
  std::istringstream lines(text);
  for (std::string key, value; lines >> key >> value;) {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end && *end == '\0') f[key] = v;
  }
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) f["failed"] = 1;
  return f;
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

void BM_PeakMemory(benchmark::State& state) {
  // Without a display the programs draw with SDL's dummy drivers.
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_AUDIODRIVER")) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dir = std::filesystem::temp_directory_path() / ("miralune-peak-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string huge = readAll(pngFile((dir / "huge.png").string(), 6000, 6000));
  const std::string icon = readAll(pngFile((dir / "icon.png").string(), 114, 114));
  std::string iconBase;
  testsupport::LoopbackServer server([&](const std::string& target) -> testsupport::LoopbackServer::Answer {
    const bool big = target.rfind("/big/", 0) == 0;
    if (target.find("GetMoreGame") != std::string::npos) return {200, big ? listOf(3, iconBase + "big/") : listOf(500, iconBase + "many/")};
    if (big && target.find("/1.png") != std::string::npos) return {200, huge};
    return {200, icon};
  });
  iconBase = server.base() + "/icons/";
  // The hub's device reports go to this server, not to whatever listens on the default ports.
  testsupport::ScopedEnv makerRoot("MIRALUNE_ZETHBANK", server.base() + "/");
  const std::string list = (dir / "busiest.txt").string();
  Figures oversized, many, tour, start, bare, bareBusy;
  for (auto _ : state) {
    start = run({"start"});
    oversized = run({"icons", server.base() + "/big/", "20"});
    many = run({"icons", server.base() + "/many/", "8"});
    tour = run({"tour", "3", list});
    bare = run({"bare"});
    bareBusy = run({"bare", list});
  }
  const double mb = 1024;
  auto& c = state.counters;
  c["bare_empty_MB"] = bare["peak_kb"] / mb;
  c["bare_busiest_MB"] = bareBusy["peak_kb"] / mb;
  c["start_MB"] = start["peak_kb"] / mb;
  c["icons_oversized_MB"] = oversized["peak_kb"] / mb;
  c["icons_500_MB"] = many["peak_kb"] / mb;
  c["icons_500_rows"] = many["rows"];
  c["icons_hub_MB"] = many["rss_at_hub_kb"] / mb;
  c["icons_500_open1_MB"] = many["rss_open_1_kb"] / mb;
  c["icons_500_closed1_MB"] = many["rss_closed_1_kb"] / mb;
  c["icons_500_closed8_MB"] = many["rss_closed_8_kb"] / mb;
  c["icons_oversized_closed20_MB"] = oversized["rss_closed_20_kb"] / mb;
  c["tour_MB"] = tour["peak_kb"] / mb;
  for (int t = 1; t <= 3; ++t) c["tour" + std::to_string(t) + "_rss_MB"] = tour["rss_after_tour_" + std::to_string(t) + "_kb"] / mb;
  c["busiest_stage"] = tour["busiest_stage"];
  // The tours against the bare program holding the pictures of their busiest moment; the lists hold
  // their own rows' icons and texts while open, and are measured by what stays once they are closed.
  const double base = bareBusy["peak_kb"];
  c["tour_over_bare"] = base > 0 ? tour["peak_kb"] / base : 0;
  double failed = 0;
  for (auto* f : {&start, &oversized, &many, &tour, &bare, &bareBusy}) failed += (*f)["failed"];
  c["failed_runs"] = failed;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
