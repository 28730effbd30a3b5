// Process start to first presented frame: the game against a bare SDL2 program with the same window
// and first picture (bench/startup/bare_first_frame.cpp; the game's opening fade starts from nothing,
// so that picture is the logo page at alpha 0), each started as a new process with the
// first-present library preloaded, which notes the time of its first present and ends it.
//
// The game starts in two ways: as a new player (an empty documents folder of its own each round, so
// the start makes a device identifier, which the app writes just after its first frame) and as a
// returning one (a folder holding a player's files: the device identifier and the three save files). Each round starts the bare
// program and both kinds of game in turn, in an order that rotates from round to round. Reported for
// each: median, quartiles, least and most; the ratios are of the medians.
//
// Argument 1 keeps every processor busy meanwhile (one spinning thread per processor, started here),
// as a loaded machine is. It needs a display (a virtual X server does: see bench/BASELINE.md). The
// game's service and the maker's service are a closed port on the loopback address the benchmarks use
// (testsupport::loopbackAddress), so no request it makes reaches anything.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "testkit/loopback_server.hpp"
#include "testkit/scoped_env.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The caller's environment without the game's own variables, which would change where it keeps its
// files or whom it talks to.
std::vector<std::string> inheritedEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("MIRALUNE_", 0) != 0 && std::string_view(*e).rfind("LD_PRELOAD=", 0) != 0)
      env.emplace_back(*e);
  return env;
}

// Milliseconds from the spawn to the first present; negative when the program did not present.
double startToFirstPresent(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                           const std::string& out) {
  fs::remove(out);
  std::vector<std::string> env = extraEnv;
  env.push_back(std::string("LD_PRELOAD=") + MIRALUNE_FIRST_PRESENT);
  env.push_back("FIRST_PRESENT_OUT=" + out);
  for (auto& e : inheritedEnvironment()) env.push_back(std::move(e));
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  // What the programs print (the game's log) is not the benchmark's.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const long long t0 = monotonicNs();
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  long long at = 0;
  std::ifstream(out) >> at;
  return at > t0 ? static_cast<double>(at - t0) / 1e6 : -1;
}

// Sorted copy's value at fraction q (0 least, 1 most), the nearest rank.
double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
  state.counters[name + "_med"] = quantile(ms, 0.5);
  state.counters[name + "_q1"] = quantile(ms, 0.25);
  state.counters[name + "_q3"] = quantile(ms, 0.75);
  state.counters[name + "_min"] = quantile(ms, 0);
  state.counters[name + "_max"] = quantile(ms, 1);
}

// A returning player's documents folder: the device identifier and the save files a player who has
// named themselves and played a few stages holds, written by the game's own save code.
bool writeReturningPlayer(const fs::path& documents) {
  fs::create_directories(documents);
  testsupport::ScopedEnv where("MIRALUNE_DOCUMENTS", documents.string());
  const std::string device = "5d0c6a52-7e1b-4f3e-9a27-0b1c2d3e4f50";
  std::ofstream(documents / "deviceId") << device << "\n";
  game::PlayerRecord player = game::PlayerRecord::makeNew(device);
  player.UserName = "Returning";
  for (int n = 1; n <= 6; ++n) {
    auto& s = player.LstState[static_cast<size_t>(n - 1)];
    s.UnLock = 1;
    s.Point = 100.0 * n;
    s.Star = 1 + n % 3;
  }
  return game::common::save("dataSave", player.toJson()) &&
         game::common::save("config", game::SettingsRecord::makeNew("Returning").toJson()) &&
         game::common::save("topServer", game::topServerToJson(game::emptyTopServer()));
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no DISPLAY (run it under a virtual X server)");
  std::string address;
  try {
    address = testsupport::loopbackAddress();
  } catch (const std::exception& e) {
    static std::string message;
    message = e.what();
    return state.SkipWithError(message.c_str());
  }
  std::string pattern = (fs::temp_directory_path() / "miralune-start-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
  const fs::path dir = pattern;
  const fs::path returning = dir / "returning";
  if (!writeReturningPlayer(returning)) return state.SkipWithError("the returning player's files could not be written");
  fs::create_directories(dir / "temp");
  const std::string out = (dir / "present").string();
  const std::string closed = std::to_string(testsupport::LoopbackServer::closedPort());
  const std::vector<std::string> game = {MIRALUNE_GAME_PROGRAM, "--game-port", closed};
  const std::vector<std::string> bareArgs = {MIRALUNE_BARE_PROGRAM, MIRALUNE_DEFAULT_ASSETS, "0"};
  auto gameEnv = [&](const fs::path& documents) {
    return std::vector<std::string>{"MIRALUNE_DOCUMENTS=" + documents.string(),
                                    "MIRALUNE_TEMP=" + (dir / "temp").string(), "MIRALUNE_IP=" + address,
                                    "MIRALUNE_ZETHBANK=http://" + address + ":" + closed + "/"};
  };

  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  if (state.range(0) == 1)
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
      busy.emplace_back([&stop] {
        for (volatile unsigned long spin = 0; !stop.load(std::memory_order_relaxed);) spin = spin + 1;
      });

  std::vector<double> fresh, back, bare;
  int round = 0;
  bool failed = false;
  for (auto _ : state) {
    const fs::path newFolder = dir / ("new-" + std::to_string(round));
    fs::create_directories(newFolder);
    for (int k = 0; k < 3 && !failed; ++k) {
      switch ((round + k) % 3) {
        case 0: fresh.push_back(startToFirstPresent(game, gameEnv(newFolder), out)); break;
        case 1: back.push_back(startToFirstPresent(game, gameEnv(returning), out)); break;
        default: bare.push_back(startToFirstPresent(bareArgs, {}, out)); break;
      }
      failed = std::min({fresh.empty() ? 0 : fresh.back(), back.empty() ? 0 : back.back(),
                         bare.empty() ? 0 : bare.back()}) < 0;
    }
    fs::remove_all(newFolder);
    ++round;
    if (failed) break;
  }
  stop = true;
  for (auto& t : busy) t.join();
  fs::remove_all(dir);
  if (failed) return state.SkipWithError("a program ended without presenting");

  report(state, "new", fresh);
  report(state, "returning", back);
  report(state, "bare", bare);
  const double bareMedian = quantile(bare, 0.5);
  state.counters["new_ratio"] = bareMedian > 0 ? quantile(fresh, 0.5) / bareMedian : 0;
  state.counters["returning_ratio"] = bareMedian > 0 ? quantile(back, 0.5) / bareMedian : 0;
}
// More rounds on a busy machine, whose starts wander more.
BENCHMARK(BM_StartToFirstFrame)->ArgName("busy")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartToFirstFrame)->ArgName("busy")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
