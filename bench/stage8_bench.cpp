// A whole game of stage 8 simulated headless, from the scene's creation to its win popup, with a player
// that makes the 31 moves of the shortest solution, each as soon as the one before has landed.
// Reported as simulated seconds per second. The win popup is an empty group here; the sounds load
// from the build's assets.
#include <benchmark/benchmark.h>

#include "../tests/stages/stage8_bot.hpp"
#include "game/Stage8/Stage8Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/files.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage8WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  int64_t frames = 0;
  int seconds = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    bool won = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      won = true;
      seconds = value;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene(game::scenes::stageHome(8));
    stage8bot::Bot{}.play();
    while (!won) rt->runFrame();
    frames += rt->frameIndex();
  }
  state.counters["seconds"] = seconds;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage8WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
