// Frame cost of many running value animations, as a fraction of the 16.7 ms
// frame of 60 frames a second (aim: 2,000 animations under 0.5 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"

namespace {

void BM_RunningValueAnimations(benchmark::State& state) {
  engine::log::setQuiet(true);
  engine::World world{engine::Content()};
  auto& anims = world.service<engine::ValueAnimations>();
  const int n = static_cast<int>(state.range(0));
  engine::Object* parent = world.createObject("parent");
  for (int i = 0; i < n; ++i) {
    std::string name = "o";
    name += std::to_string(i);
    engine::Object* o = world.createObject(name, parent);
    // Looping, so that every one of them runs for the whole measurement; a mix of kinds.
    engine::AnimArgs args{.time = 0.5 + (i % 7) * 0.1, .ease = engine::EaseType::easeInOutSine,
                          .loop = engine::LoopType::pingPong};
    switch (i % 4) {
      case 0: anims.moveTo(o, {float(i), 100, 0}, args); break;
      case 1: anims.scaleTo(o, {2, 2, 2}, args); break;
      case 2: anims.rotateBy(o, {0, 0, 1}, args); break;
      case 3: anims.moveTo(o, {0, float(i), 0}, {.time = args.time, .ease = args.ease, .loop = args.loop, .local = true}); break;
    }
  }
  // One frame sets the clocks' step to a 60th of a second; each update then
  // moves every animation on by it, and only the update is measured.
  world.step(1.0 / 60);
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    anims.update();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["running"] = static_cast<double>(anims.count());
  state.counters["of_16.7ms_frame"] = total / static_cast<double>(state.iterations()) / (1.0 / 60);
}
BENCHMARK(BM_RunningValueAnimations)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
