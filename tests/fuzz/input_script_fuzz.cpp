// Scripted input: a script file parsed, then played for two seconds into the
// input service of an empty world.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static engine::World world;
  static engine::Input& input = [] () -> engine::Input& {
    engine::Input& in = world.service<engine::Input>();
    in.setScreenSize(1024, 768);
    in.setWorldToScreen([](engine::Vec3 p) { return engine::Vec2{p.x + 512, p.y + 384}; });
    return in;
  }();
  std::string error;
  auto script = engine::InputScript::parse(fuzz::text(data, size), "fuzz.txt", error);
  if (!script) return 0;
  input.play(std::move(*script));
  for (int i = 0; i < 120; ++i) world.step(1.0 / 60.0);
  input.stopScript();
  world.step(1.0 / 60.0);
  return 0;
}
