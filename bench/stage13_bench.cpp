// A whole game of stage 13 simulated headless, from the scene's creation to its win popup, with a player
// that hops as soon as the girl stands (red over a gap, blue otherwise). Reported as simulated seconds
// per second. The win popup is an empty group here: the real one records and uploads, which is not the
// stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage13/Stage13Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage13WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);  // the build's pictures and sounds
  int64_t frames = 0;
  int points = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    pf::random::seed(13);
    bool ended = false;
    game::playScene::popups().win = [&](int, int v, int, std::vector<int>, std::function<void()>) {
      ended = true;
      points = v;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage13.Stage13Home");
    auto s = std::dynamic_pointer_cast<game::Stage13::Stage13Home>(pf::scene::get("Stage13.Stage13Home"));
    const auto blue = pf::headless::centreOf(pf::headless::findByName("btnBlueFloat"));
    const auto red = pf::headless::centreOf(pf::headless::findByName("btnRedFloat"));
    while (!ended && rt->frameIndex() < 2000) {
      if (s->controlsAttached()) {
        auto p = s->row.isGap(s->cellUnder() + 1) ? red : blue;
        pf::headless::touch(1, "began", p.x, p.y);
        rt->runFrame();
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
BENCHMARK(BM_Stage13WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
