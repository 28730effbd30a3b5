// A whole game of stage 16 simulated headless, from the scene's creation to its win popup, with a player
// that presses the side of the other kind four frames after the door opens. Reported as simulated
// seconds per second. The win popup is an empty group here: the real one records and uploads.
#include <benchmark/benchmark.h>

#include "game/Stage16/Stage16Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage16WholeGame(benchmark::State& state) {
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
    pf::scene::gotoScene("Stage16.Stage16Home");
    auto s = std::dynamic_pointer_cast<game::Stage16::Stage16Home>(pf::scene::get("Stage16.Stage16Home"));
    auto left = pf::headless::centreOf(pf::headless::findByName("btnLeft"));
    auto right = pf::headless::centreOf(pf::headless::findByName("btnRight"));
    int64_t openSince = -1;
    while (!won) {
      if (s->turnOpen) {
        if (openSince < 0) openSince = rt->frameIndex();
        if (rt->frameIndex() - openSince == 3) {
          bool leftScores = game::Stage16::door::scores(s->buttonKind[0], s->visitorKind);
          auto p = leftScores ? left : right;
          pf::headless::touch(1, "began", p.x, p.y);
          pf::headless::touch(1, "ended", p.x, p.y);
        }
      } else {
        openSince = -1;
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["points"] = points;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage16WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
