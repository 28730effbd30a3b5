// A whole game of stage 6 simulated headless, from the scene's creation to its win popup, with a player
// that answers each row as soon as it has passed. Reported as simulated seconds per second.
// The win popup is an empty group here: the real one records and uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage6/Stage6Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage6WholeGame(benchmark::State& state) {
  int64_t frames = 0;
  int won = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    pf::random::seed(6);
    game::resetGlobal();
    game::registerScenes();
    bool done = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      done = true;
      won = value;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage6.Stage6Home");
    auto s = std::dynamic_pointer_cast<game::Stage6::Stage6Home>(pf::scene::get("Stage6.Stage6Home"));
    while (!done && rt->frameIndex() < 6000) {
      if (s->foodRow->numChildren() > 0 && !s->tapsBlocked && s->controlsAttached()) {
        for (int i = 0; i < 3; ++i)
          for (int t = 0; t < s->counts[s->kinds[i]]; ++t) {
            auto p = pf::headless::centreOf(s->buttons[i]);
            pf::headless::touch(1, pf::TouchPhase::Began, p.x, p.y);
            rt->runFrame();
            pf::headless::touch(1, pf::TouchPhase::Ended, p.x, p.y);
            if (!s->controlsAttached()) break;
          }
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["rounds_won"] = won;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage6WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
