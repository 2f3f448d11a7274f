// The game's executable: a window, or --headless drawing into memory.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
constexpr const char* kFirstScene = "demo";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "storygame: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  const app::AppOptions& opt = parsed.options;
  if (opt.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }

  engine::Content content(engine::Content::defaultRoots());
  if (!opt.contentDir.empty()) content.setRoots({opt.contentDir});
  engine::World world(std::move(content));
  if (opt.seed) world.random().seed(*opt.seed);

  std::string scene = opt.scene.empty() ? kFirstScene : opt.scene;
  if (!world.loadScene(scene)) {
    std::fprintf(stderr, "storygame: cannot start: scene \"%s\" did not load\n", scene.c_str());
    return 1;
  }

  int frames = opt.frames;
  if (frames < 0 && opt.seconds < 0) frames = 600;
  double step = opt.fixedStep > 0 ? opt.fixedStep : 1.0 / 60.0;
  bool realTime = opt.fixedStep <= 0 && !opt.headless;
  auto last = std::chrono::steady_clock::now();
  int ran = 0;
  while (!world.quitRequested()) {
    if (frames >= 0 && ran >= frames) break;
    if (opt.seconds >= 0 && world.time() + 1e-9 >= opt.seconds) break;
    double dt = step;
    if (realTime) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    world.step(dt);
    ++ran;
  }
  world.raiseAppQuit();
  std::fprintf(stderr, "storygame: ran %d frames (%.2f s of game time) of scene \"%s\", %zu objects\n", ran,
               world.time(), scene.c_str(), world.objectCount());
  return 0;
}
