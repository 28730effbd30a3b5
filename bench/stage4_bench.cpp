// A whole game of stage 4 simulated headless, from the scene's creation to its win popup, with a player
// that taps every answer button as often as its garment stands in the closet, one tap a frame. Reported
// as simulated seconds per second. The win popup is an empty group here: the real one records and
// uploads, which is not the stage's cost.
#include <benchmark/benchmark.h>

#include "game/Stage4/Stage4Home.hpp"
#include "game/Stage4/Stage4Rules.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage4WholeGame(benchmark::State& state) {
  namespace r = game::Stage4::rules;
  int64_t frames = 0;
  int mean = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    bool won = false;
    game::playScene::popups().win = [&](int, int value, int, std::vector<int>, std::function<void()>) {
      won = true;
      mean = value;
      return std::make_shared<pf::Group>();
    };
    const auto name = game::scenes::stageHome(4);
    pf::scene::gotoScene(name);
    auto s = std::dynamic_pointer_cast<game::Stage4::Stage4Home>(pf::scene::get(name));
    int id = 0;
    while (!won) {
      if (s->controlsAttached()) {
        for (int k = 0; k < 3; ++k) {
          if (s->counts[static_cast<size_t>(k)] <= 0) continue;
          const float x = r::slotX(k + 1), y = game::G.H - 70;
          pf::headless::touch(++id, "began", x, y);
          pf::headless::touch(id, "ended", x, y);
          break;
        }
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
  }
  state.counters["mean"] = mean;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage4WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
