// Cost of one physics step with 200 dynamic bodies tumbling in a closed box,
// reported as a fraction of a 16.7 ms frame (aim: under 2 ms, 0.12).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

void wall(engine::World& w, engine::Vec3 pos, engine::Vec3 size) {
  auto* o = w.createObject("wall");
  o->setPosition(pos);
  o->addComponent<engine::BoxCollider>()->size = size;
}

void fill(engine::World& w) {
  // A box 600 wide, 600 high and 200 deep.
  wall(w, {0, -10, 0}, {640, 20, 240});
  wall(w, {0, 610, 0}, {640, 20, 240});
  wall(w, {-310, 300, 0}, {20, 640, 240});
  wall(w, {310, 300, 0}, {20, 640, 240});
  wall(w, {0, 300, -110}, {640, 640, 20});
  wall(w, {0, 300, 110}, {640, 640, 20});
  for (int i = 0; i < 200; ++i) {
    auto* o = w.createObject("body");
    float x = static_cast<float>(i % 10) * 50 - 225, y = 40 + static_cast<float>(i / 40) * 50;
    float z = static_cast<float>((i / 10) % 4) * 40 - 60;
    o->setPosition({x, y, z});
    if (i % 2) o->addComponent<engine::SphereCollider>()->radius = 15;
    else o->addComponent<engine::BoxCollider>()->size = {28, 28, 28};
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->sleepThreshold = 0;  // keep every body awake: the costly case
    rb->setVelocity({static_cast<float>((i * 37) % 200 - 100), 0, static_cast<float>((i * 53) % 200 - 100)});
  }
}

void BM_PhysicsStep200Bodies(benchmark::State& state) {
  engine::log::setQuiet(true);
  engine::World w;
  fill(w);
  auto& physics = w.service<engine::PhysicsWorld>();
  for (int i = 0; i < 100; ++i) physics.simulateStep();  // let the pile form
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    physics.simulateStep();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double perStep = seconds / static_cast<double>(state.iterations());
  state.counters["ms_per_step"] = perStep * 1e3;
  state.counters["fraction_of_16.7ms"] = perStep / 0.0167;
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
