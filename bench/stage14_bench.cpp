// A whole game of stage 14 simulated headless, from the scene's creation to its win popup, with a player
// that presses the button under the higher side whenever the sides are apart. Reported as simulated
// seconds per second. The win popup is an empty group here: the real one records and uploads.
#include <benchmark/benchmark.h>

#include "game/Stage14/Stage14Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage14WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);  // the build's assets: the sounds load and play
  int64_t frames = 0;
  int points = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    pf::random::seed(14);
    bool won = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      won = true;
      points = value;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage14.Stage14Home");
    auto s = std::dynamic_pointer_cast<game::Stage14::Stage14Home>(pf::scene::get("Stage14.Stage14Home"));
    auto left = pf::headless::centreOf(pf::headless::findByName("leftButton"));
    auto right = pf::headless::centreOf(pf::headless::findByName("rightButton"));
    // Level for 600 frames, then let it sink.
    while (!won) {
      if (s->d != 0 && rt->frameIndex() < 600) {
        auto p = s->d > 0 ? right : left;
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
BENCHMARK(BM_Stage14WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
