// A whole game of stage 7 simulated headless, from the scene's creation to its win popup, with a player
// that taps the wrong answers on the frames after each deal. Reported as simulated seconds per second.
// The win popup is an empty group here: the real one records and uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage7/Stage7Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage7WholeGame(benchmark::State& state) {
  int64_t frames = 0;
  int mean = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    pf::random::seed(7);
    game::resetGlobal();
    game::registerScenes();
    bool won = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      won = true;
      mean = value;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage7.Stage7Home");
    auto s = std::dynamic_pointer_cast<game::Stage7::Stage7Home>(pf::scene::get("Stage7.Stage7Home"));
    std::shared_ptr<pf::Image> seen;
    while (!won && rt->frameIndex() < 2000) {
      if (s->tiles[0] && s->tiles[0] != seen && s->controlsAttached()) {
        seen = s->tiles[0];
        for (int slot = 0; slot < 3; ++slot)
          for (int t = 0; t < s->question.owed[slot]; ++t) {
            auto p = pf::headless::centreOf(s->tiles[slot]);
            pf::headless::touch(1, pf::TouchPhase::Began, p.x, p.y);
            rt->runFrame();
            pf::headless::touch(1, pf::TouchPhase::Ended, p.x, p.y);
            rt->runFrame();
          }
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["mean_ms"] = mean;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage7WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
