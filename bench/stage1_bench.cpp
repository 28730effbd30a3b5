// A whole game of stage 1 simulated headless, from the scene's creation to its win popup, with a player
// that hits every alarm clock on the frame after it shows. Reported as simulated seconds per second.
// The win popup is an empty group here: the real one records and uploads, which is not the stage's cost.
// The resource folder is the build's assets, so the game loads and plays its sounds (into the
// recording audio backend).
#include <benchmark/benchmark.h>

#include "game/Stage1/Stage1Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage1WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  int64_t frames = 0;
  int points = 0;
  size_t sounds = 0;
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
    pf::scene::gotoScene(game::scenes::stageHome(1));
    auto s = std::dynamic_pointer_cast<game::Stage1::Stage1Home>(pf::scene::get(game::scenes::stageHome(1)));
    std::shared_ptr<pf::Sprite> seen;
    while (!won) {
      if (s->watch && s->watch != seen) {
        seen = s->watch;
        auto hammer = pf::headless::findByName(s->watchId + "Hammer");
        auto p = pf::headless::centreOf(hammer);
        pf::headless::touch(1, pf::TouchPhase::Began, p.x, p.y);
        rt->runFrame();
        pf::headless::touch(1, pf::TouchPhase::Ended, p.x, p.y);
      }
      rt->runFrame();
    }
    frames += rt->frameIndex();
    sounds = 0;
    for (const auto& c : pf::audio::recorded()) sounds += c.op == "play";
  }
  state.counters["points"] = points;
  state.counters["sounds_played"] = static_cast<double>(sounds);
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage1WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
