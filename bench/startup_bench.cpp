// Process start to first presented frame: the game against a bare SDL2 program with the same window
// and first picture (bench/startup/bare_first_frame.cpp; the game's opening fade starts from nothing,
// so that picture is the logo page at alpha 0), each started as a new process with the
// first-present library preloaded, which notes the time of its first present and ends it. The two are
// started in turn, round after round; reported are each one's median and their ratio. It needs a
// display (a virtual X server does: see bench/BASELINE.md); the game keeps its files in a folder of
// its own for the run, and sound goes to whatever device the machine has, as in a real start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Milliseconds from the spawn to the first present; negative when the program did not present.
double startToFirstPresent(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                           const std::string& out) {
  std::filesystem::remove(out);
  std::vector<std::string> env = extraEnv;
  env.push_back(std::string("LD_PRELOAD=") + MIRALUNE_FIRST_PRESENT);
  env.push_back("FIRST_PRESENT_OUT=" + out);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no DISPLAY (run it under a virtual X server)");
  const auto dir = std::filesystem::temp_directory_path() / "miralune-start-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "documents");
  std::filesystem::create_directories(dir / "temp");
  const std::string out = (dir / "present").string();
  const std::vector<std::string> gameEnv = {"MIRALUNE_DOCUMENTS=" + (dir / "documents").string(),
                                            "MIRALUNE_TEMP=" + (dir / "temp").string()};
  std::vector<double> game, bare;
  for (auto _ : state) {
    game.push_back(startToFirstPresent({MIRALUNE_GAME_PROGRAM}, gameEnv, out));
    bare.push_back(startToFirstPresent({MIRALUNE_BARE_PROGRAM, MIRALUNE_DEFAULT_ASSETS, "0"}, {}, out));
    if (game.back() < 0 || bare.back() < 0) return state.SkipWithError("a program ended without presenting");
  }
  state.counters["game_ms"] = median(game);
  state.counters["bare_ms"] = median(bare);
  state.counters["ratio"] = median(bare) > 0 ? median(game) / median(bare) : 0;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
