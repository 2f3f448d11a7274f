// Scene JSON into a world that knows every component type of the game; the
// roots it made are deleted again after each input.
#include "engine/core/World.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  fuzz::scratch();
  static engine::World world;  // over the default content pack: its templates can be placed
  const auto roots = world.loadSceneFromString(fuzz::text(data, size), "scenes/fuzz.json", engine::LoadMode::Additive);
  world.step(1.0 / 60.0);
  const std::vector<engine::Object*> made(world.roots().begin(), world.roots().end());
  for (auto r = made.rbegin(); r != made.rend(); ++r) world.destroy(*r);
  world.step(1.0 / 60.0);
  return 0;
}
