// A whole game of stage 12 simulated headless, from the scene's creation to its win popup, with a player
// that presses the note's lane ten frames after each launch. Reported as simulated seconds per second.
// The win popup is an empty group here: the real one records and uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage12/Stage12Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage12WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);  // the build's pictures and sounds
  int64_t frames = 0;
  int value = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    pf::random::seed(12);
    bool won = false;
    game::playScene::popups().win = [&](int, int v, int, std::vector<int>, std::function<void()>) {
      won = true;
      value = v;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage12.Stage12Home");
    auto s = std::dynamic_pointer_cast<game::Stage12::Stage12Home>(pf::scene::get("Stage12.Stage12Home"));
    std::shared_ptr<pf::Image> seen;
    int64_t pressAt = -1;
    while (!won && rt->frameIndex() < 3000) {
      if (s->note && s->note != seen) {
        seen = s->note;
        pressAt = rt->frameIndex() + 10;
      }
      if (rt->frameIndex() == pressAt) {
        auto p = pf::headless::centreOf(pf::headless::findByName("Button" + std::to_string(s->lane)));
        pf::headless::touch(1, "began", p.x, p.y);
        rt->runFrame();
        pf::headless::touch(1, "ended", p.x, p.y);
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["value"] = value;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage12WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
