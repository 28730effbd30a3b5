// A whole game of stage 9 simulated headless, from the scene's creation to its win popup, with a player
// that presses under every dog on the frame after it comes out. Reported as simulated seconds per
// second. The win popup is an empty group here; the sounds load from the build's assets.
#include <benchmark/benchmark.h>

#include "../tests/stages/stage9_bot.hpp"
#include "game/Stage9/Stage9Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/files.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage9WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  int64_t frames = 0;
  int value = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    bool won = false;
    game::playScene::popups().win = [&](int, int v, int, std::vector<int>, std::function<void()>) {
      won = true;
      value = v;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene(game::scenes::stageHome(9));
    stage9bot::Bot{}.play(0, [&] { return won; });
    frames += rt->frameIndex();
  }
  state.counters["value_ms"] = value;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage9WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
