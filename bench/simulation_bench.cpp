// Whole games simulated headless, one per stage, from the scene's creation to its result popup, each
// played by the stage's bot through the real display tree and dispatcher. Reported as simulated
// seconds per wall second, per stage and for all of them in a row. The result popups are empty groups
// here: the real ones record and upload, which is not the stage's cost.
//
// The stages are the contract suite's list of built stages (tests/stages/built_stages.hpp).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "bench/result_stand_ins.hpp"
#include "stages/built_stages.hpp"

namespace {

// Every built stage, played by its bot as the contract suite plays it.
using SimStage = playtest::BuiltStage;
const std::vector<SimStage>& kStages = playtest::builtStages();

// One game of the stage in a fresh runtime over the build's assets (its sounds load and play into the
// recording audio backend); returns the frames it took.
int64_t simulate(const SimStage& s) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  auto rt = pf::Runtime::create({});
  game::resetGlobal();
  game::registerScenes();
  pf::random::seed(static_cast<uint64_t>(s.stage));
  bool ended = false;
  bench::endAtResultPopups(ended);
  pf::scene::gotoScene(game::scenes::stageHome(s.stage));
  s.play(pf::headless::frame(), [&] { return ended; });
  int64_t frames = rt->frameIndex();
  game::playScene::resetPopups();
  return frames;
}

void report(benchmark::State& state, int64_t frames) {
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}

void BM_AllStages(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state)
    for (const auto& s : kStages) frames += simulate(s);
  state.counters["stages"] = static_cast<double>(kStages.size());
  report(state, frames);
}
BENCHMARK(BM_AllStages)->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
  for (const auto& s : kStages) {
    benchmark::RegisterBenchmark(("BM_Stage" + std::to_string(s.stage) + "WholeGame").c_str(),
                                 [&s](benchmark::State& state) {
                                   int64_t frames = 0;
                                   for (auto _ : state) frames += simulate(s);
                                   state.counters["frames"] = static_cast<double>(frames) / state.iterations();
                                   report(state, frames);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
