// One frame's logic step for a scene of 500 moving images with transitions and timers.
#include <benchmark/benchmark.h>

#include "platform/display.hpp"
#include "platform/runtime.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace {

void BM_FrameLogic500Images(benchmark::State& state) {
  auto rt = pf::Runtime::create({});
  pf::Owner owner = rt->newOwner("bench");
  auto group = pf::display::newGroup();
  std::vector<std::shared_ptr<pf::Image>> images;
  for (int i = 0; i < 500; ++i) {
    auto img = pf::display::newImage(group.get(), "Images/gui/pause.png", 50, 50);
    img->x = static_cast<float>(i % 320);
    img->y = static_cast<float>(i % 568);
    images.push_back(img);
  }
  // Every image keeps a transition running; a repeating timer per image restarts it.
  auto restart = [&](size_t i) {
    pf::TweenParams p;
    p.time = 400 + static_cast<double>(i % 7) * 50;
    p.x = static_cast<float>((i * 37) % 320);
    p.y = static_cast<float>((i * 53) % 568);
    p.rotation = static_cast<float>(i % 360);
    p.ease = (i % 2) ? pf::easing::outElastic : pf::easing::linear;
    pf::transition::to(owner, images[i], p);
  };
  for (size_t i = 0; i < images.size(); ++i) {
    restart(i);
    pf::timer::performWithDelay(owner, 500, [&, i](const pf::TimerEvent&) { restart(i); }, 0);
  }
  for (auto _ : state) rt->runFrame();
  state.counters["transitions"] = pf::transition::countAll();
}
BENCHMARK(BM_FrameLogic500Images)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
