// A whole game of stage 2 simulated headless, from the scene's creation to its win popup, with a player
// that steps the toilet under the lowest paper. Reported as simulated seconds per second. The win popup
// is an empty group here: the real one records and uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/Stage2/Stage2Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage2WholeGame(benchmark::State& state) {
  int64_t frames = 0;
  int points = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    bool won = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      won = true;
      points = value;
      return std::make_shared<pf::Group>();
    };
    const auto name = game::scenes::stageHome(2);
    pf::scene::gotoScene(name);
    auto s = std::dynamic_pointer_cast<game::Stage2::Stage2Home>(pf::scene::get(name));
    while (!won) {
      std::shared_ptr<pf::Image> lowest;
      for (auto& p : s->papers)
        if (p->y < s->toilet->y && (!lowest || p->y > lowest->y)) lowest = p;
      if (lowest && lowest->x != s->toilet->x) {
        auto arrow = pf::headless::findByName(lowest->x < s->toilet->x ? "leftButton" : "rightButton");
        auto p = pf::headless::centreOf(arrow);
        pf::headless::touch(1, "began", p.x, p.y);
        pf::headless::touch(1, "ended", p.x, p.y);
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["points"] = points;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage2WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
