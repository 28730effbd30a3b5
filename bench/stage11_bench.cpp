// A whole game of stage 11 simulated headless, from the scene's creation to its win popup, with a player
// that keeps her upright for 80 s of play and then lets her fall. Reported as simulated seconds per
// second. The win popup is an empty group here: the real one records and uploads, which is not the
// stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage11/Stage11Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage11WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);  // the build's pictures and sounds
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
    pf::scene::gotoScene("Stage11.Stage11Home");
    auto s = std::dynamic_pointer_cast<game::Stage11::Stage11Home>(pf::scene::get("Stage11.Stage11Home"));
    auto left = pf::headless::centreOf(pf::headless::findByName("leftButton"));
    auto right = pf::headless::centreOf(pf::headless::findByName("rightButton"));
    while (!won) {
      if (s->playFlag && s->points < 400) {
        auto p = s->lean >= 0 ? left : right;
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
BENCHMARK(BM_Stage11WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
