// A whole game of stage 5 simulated headless, from the scene's creation to its win popup, with a player
// that gives each round's two taps on the frames after the deal. Reported as simulated seconds per second.
// The win popup is an empty group here: the real one records and uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage5/Stage5Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage5WholeGame(benchmark::State& state) {
  int64_t frames = 0;
  int mean = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    pf::random::seed(5);
    game::resetGlobal();
    game::registerScenes();
    bool won = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      won = true;
      mean = value;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage5.Stage5Home");
    auto s = std::dynamic_pointer_cast<game::Stage5::Stage5Home>(pf::scene::get("Stage5.Stage5Home"));
    std::shared_ptr<pf::Image> seen;
    while (!won && rt->frameIndex() < 2000) {
      if (s->slotButtons[0] && s->slotButtons[0] != seen && s->controlsAttached()) {
        seen = s->slotButtons[0];
        for (int slot = 0; slot < 3; ++slot)
          for (int t = 0; t < s->deal.owed[slot]; ++t) {
            auto p = pf::headless::centreOf(s->slotButtons[slot]);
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
BENCHMARK(BM_Stage5WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
