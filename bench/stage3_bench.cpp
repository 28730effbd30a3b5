// A whole game of stage 3 simulated headless, from the scene's creation to its win popup, with a player
// that steps the brush towards the stain. Reported as simulated seconds per second. The win popup is an
// empty group here: the real one records and uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "game/Stage3/Stage3Home.hpp"
#include "game/Stage3/Stage3Rules.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage3WholeGame(benchmark::State& state) {
  namespace r = game::Stage3::rules;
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
    const auto name = game::scenes::stageHome(3);
    pf::scene::gotoScene(name);
    auto s = std::dynamic_pointer_cast<game::Stage3::Stage3Home>(pf::scene::get(name));
    while (!won) {
      if (s->controlsAttached() && s->slot != 0) {
        const int place = r::placeOf(s->brush->x), column = r::slotColumn(s->slot);
        int want = std::abs(column - 1 - place) < std::abs(column - place) ? column - 1 : column;
        want = want < 1 ? 1 : want > 7 ? 7 : want;
        if (want != place) {
          auto p = pf::headless::centreOf(pf::headless::findByName(want < place ? "btnLeft" : "btnRight"));
          pf::headless::touch(1, "began", p.x, p.y);
          pf::headless::touch(1, "ended", p.x, p.y);
        }
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["points"] = points;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage3WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
