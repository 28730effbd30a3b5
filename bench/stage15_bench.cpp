// A whole game of stage 15 simulated headless, from the scene's creation to its win popup, with a player
// that presses the button of each picture two frames after the hand has gone. Reported as simulated
// seconds per second. The win popup is an empty group here: the real one records and uploads.
#include <benchmark/benchmark.h>

#include "game/Stage15/Stage15Home.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void BM_Stage15WholeGame(benchmark::State& state) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);  // the build's assets: the sounds load and play
  int64_t frames = 0;
  int value = 0;
  for (auto _ : state) {
    auto rt = pf::Runtime::create({});
    game::resetGlobal();
    game::registerScenes();
    pf::random::seed(14);
    bool won = false;
    game::playScene::popups().win = [&](int, int value_, int, std::vector<int>, std::function<void()>) {
      won = true;
      value = value_;
      return std::make_shared<pf::Group>();
    };
    pf::scene::gotoScene("Stage15.Stage15Home");
    auto s = std::dynamic_pointer_cast<game::Stage15::Stage15Home>(pf::scene::get("Stage15.Stage15Home"));
    auto dislike = pf::headless::findByName("dislikeButton"), like = pf::headless::findByName("likeButton");
    int64_t openSince = -1;
    while (!won) {
      if (s->pressState == game::Stage15::PressState::Open) {
        if (openSince < 0) openSince = rt->frameIndex();
        if (rt->frameIndex() - openSince == 2) {
          auto p = pf::headless::centreOf(s->shownPicture == 1 ? dislike : like);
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
  state.counters["value_ms"] = value;
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) / pf::kFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stage15WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
