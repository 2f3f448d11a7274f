// Frame cost of a busy scene, the load of a large scene file and leaving a large level.
// Figures are reported as fractions of the 16.7 ms frame of 60 frames a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Seconds per iteration divided by the 16.7 ms frame.
benchmark::Counter frameFraction(benchmark::IterationCount iterations) {
  return benchmark::Counter(static_cast<double>(iterations) * kFrameMs / 1000.0,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Drifter : engine::Component {
  float speed = 1;
  void OnFrame() override {
    auto p = object().localPosition();
    p.x += speed * static_cast<float>(world().deltaTime());
    if (p.x > 100) p.x = -100;
    object().setLocalPosition(p);
  }
};


void BM_Frame10000Objects(benchmark::State& state) {
  engine::World world{engine::Content{}};
  for (int i = 0; i < 10000; ++i) {
    std::string name = "o";
    name += std::to_string(i);
    auto* o = world.createObject(name);
    o->addComponent<Drifter>()->speed = static_cast<float>(i % 7);
  }
  world.step(1.0 / 60);
  for (auto _ : state) world.step(1.0 / 60);
  state.counters["of_frame"] = frameFraction(state.iterations());
}
BENCHMARK(BM_Frame10000Objects)->Unit(benchmark::kMillisecond);

std::string sceneOf(int n) {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += "{\"name\": \"o" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) +
         ", 0, 0], \"components\": [{\"type\": \"BenchDrifter\", \"speed\": 2}]}";
  }
  return s + "]}";
}

void BM_Load2000ObjectScene(benchmark::State& state) {
  std::string text = sceneOf(2000);
  for (auto _ : state) {
    engine::World world{engine::Content{}};
    auto roots = world.loadSceneFromString(text, "bench");
    benchmark::DoNotOptimize(roots.size());
  }
  state.counters["of_frame"] = frameFraction(state.iterations());
}
BENCHMARK(BM_Load2000ObjectScene)->Unit(benchmark::kMillisecond);

// Leaving a level of 50,000 objects: its root destroyed, with every object
// under it (one row of 49,999 pieces, each with a component), and freed.
void BM_Leave50000ObjectLevel(benchmark::State& state) {
  constexpr int kObjects = 50000;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>(engine::Content{});
    engine::Object* level = world->createObject("level");
    for (int i = 1; i < kObjects; ++i) world->createObject("piece", level)->addComponent<Drifter>();
    state.ResumeTiming();
    world->destroy(level);
    world->step(0);
    benchmark::DoNotOptimize(world->objectCount());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["of_frame"] = frameFraction(state.iterations());
}
BENCHMARK(BM_Leave50000ObjectLevel)->Unit(benchmark::kMillisecond);

}  // namespace

ENGINE_COMPONENT_NAMED(Drifter, engine::Component, "BenchDrifter") { t.setting("speed", &Drifter::speed); }

BENCHMARK_MAIN();
