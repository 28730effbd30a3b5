// Memory over two tours of the hub and every stage card, each screen drawn by the screenshot renderer:
// the resident size after each tour, so that a cache which grows with every scene visited shows.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "bench/stage_game.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/screenshot.hpp"

namespace {

// Takes the VmRSS line, whose figure is in kB, and divides by 1024: "VmRSS: 204800 kB" gives 200,
// since stod skips the leading blanks and stops before the unit. Without that line or file the
// result is 0.
double residentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

void BM_TwoToursOfEveryCard(benchmark::State& state) {
  const std::string shot = pf::files::temporaryDir() + "/tour-bench.png";
  double first = 0, second = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    benchsupport::everyStageOpen("bench-device", "Bench");
    pf::scene::gotoScene("Home.Home");
    pf::headless::step(2);
    for (int tour = 1; tour <= 2; ++tour) {
      for (int n = 1; n <= game::kStageCount; ++n) {
        const std::string s = std::to_string(n);
        pf::scene::gotoScene("Stage" + s + ".Stage" + s + "Intro");
        pf::headless::step(2);
        pf::screenshot(shot);
        pf::scene::gotoScene("Home.Home");
        pf::headless::step(2);
        pf::screenshot(shot);
      }
      (tour == 1 ? first : second) = residentMb();
    }
  }
  state.counters["rss_after_tour1_MB"] = first;
  state.counters["rss_after_tour2_MB"] = second;
  state.counters["tour2_over_tour1"] = first > 0 ? second / first : 0;
}
BENCHMARK(BM_TwoToursOfEveryCard)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
