// The game's executable: a window, or --headless drawing into memory.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppEvents.h"
#include "app/CanvasPointer.h"
#include "app/AppOptions.h"
#include "app/QuitSignals.h"
#include "app/SceneShots.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/io/DataDir.h"
#include "engine/net/NetSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Display.h"
#include "engine/video/MoviePlayer.h"

namespace {

constexpr const char* kFirstScene = "gdpr";  // the consent and age screen
constexpr int kHeadlessFrames = 600;  // a headless run with no --frames or --seconds

// Whether a window could show anywhere. Without X11 or Wayland, SDL would go
// on to drive the console's graphics card itself, which is never what a
// player starting the game from a terminal without a desktop wants.
bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

int fail(const std::string& text, int code) {
  std::fprintf(stderr, "storygame: %s\n", text.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetMainReady();
  // Before SDL starts, which keeps a handler that is already set.
  app::installQuitSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) return fail(parsed.error + " (see --help)", 2);
  const app::AppOptions& opt = parsed.options;
  if (opt.help) {
    std::fputs(app::usage(engine::io::defaultDataDir().string()).c_str(), stdout);
    return 0;
  }

  std::optional<engine::InputScript> script;
  if (!opt.script.empty()) {
    std::string error;
    script = engine::InputScript::load(opt.script, error);
    if (!script) return fail(error, 2);
  }
  if (opt.screenshotEvery > 0) {
    std::error_code ec;
    std::filesystem::create_directories(opt.screenshotDir, ec);
    if (ec) return fail("--screenshot-every: cannot make the folder \"" + opt.screenshotDir + "\": " + ec.message(), 2);
  }
  if (!opt.sceneShotDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(opt.sceneShotDir, ec);
    if (ec) return fail("--screenshot-scenes: cannot make the folder \"" + opt.sceneShotDir + "\": " + ec.message(), 2);
  }

  // The persistent folder and the content server, before anything reads or downloads.
  if (!opt.dataDir.empty()) engine::io::setDataDir(opt.dataDir);
  engine::io::ensureDataDir();
  engine::net::NetSettings::global().loadFile(engine::io::dataDir());
  if (!opt.contentServer.empty()) engine::net::NetSettings::global().setContentServer(opt.contentServer);

  engine::Content content(engine::Content::defaultRoots());
  if (!opt.contentDirs.empty()) content.setRoots({opt.contentDirs.begin(), opt.contentDirs.end()});
  engine::World world(std::move(content));
  // Every start plays differently unless a seed is given (tests and play-throughs give one).
  const uint32_t seed = opt.seed ? *opt.seed : engine::Random::clockSeed();
  world.random().seed(seed);
  engine::Random::global().seed(seed);
  engine::log::info("random seed " + std::to_string(seed));

  // Input first, so that its frame hook is in place before anything else.
  engine::Input& input = world.service<engine::Input>();
  engine::Display& display = world.service<engine::Display>();
  world.service<engine::DebugLines>().setDrawing(opt.debugLines);
  engine::DisplayOptions displayOptions;
  displayOptions.headless = opt.headless;
  // Headless, a frame is drawn only for the pictures the run writes.
  displayOptions.drawOnlyWhenCaptured = true;
  if (!opt.headless && !displayAvailable()) {
    std::fputs("storygame: no display available, running headless\n", stderr);
    displayOptions.headless = true;
  }
  if (!display.open(displayOptions)) return fail("cannot start: nothing to draw into", 1);
  if (!displayOptions.headless && display.headless())
    std::fputs("storygame: no display available, running headless\n", stderr);
  bool windowed = !display.headless();
  // A headless run (a test, a demo) has nobody to look at a web page: it says
  // which page it would open instead of starting the system's browser.
  if (!windowed)
    engine::device::setUrlOpener([](const std::string& url) {
      engine::log::info("openURL: " + url + " (headless run: not opened)");
      return true;
    });

  input.setScreenSize(display.width(), display.height());
  if (windowed) {
    input.readDisplay(display.window());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) input.openSensor();
  }
  // A movie plays full screen over the game.
  engine::MoviePlayer& movies = world.service<engine::MoviePlayer>();
  movies.setSink(&display.movieScreen());
  input.setWorldToScreen([&world](engine::Vec3 p) { return engine::CameraView::mainOf(world).worldToScreen(p).xy(); });
  if (script) input.play(std::move(*script));
  app::connectCanvasPointer(world);

  std::string scene = opt.scene.empty() ? kFirstScene : opt.scene;
  if (!world.loadScene(scene)) return fail("cannot start: scene \"" + scene + "\" did not load", 1);

  int frames = opt.frames;
  if (frames < 0 && opt.seconds < 0 && !windowed) frames = kHeadlessFrames;
  const double step = opt.fixedStep > 0 ? opt.fixedStep : 1.0 / 60.0;
  const bool realTime = opt.fixedStep <= 0 && windowed;
  auto last = std::chrono::steady_clock::now();
  app::AppEvents events(world, display, input);
  int ran = 0;
  int stepped = 0;  // frames in which the game itself ran
  app::SceneShots sceneShots(opt.sceneShotDir, app::AppOptions::kSceneShotDelay);
  while (!world.quitRequested()) {
    if (app::quitSignal()) break;
    if (frames >= 0 && ran >= frames) break;
    if (opt.seconds >= 0 && world.worldTime() + 1e-9 >= opt.seconds) break;
    if (windowed) {
      events.pump();
      if (events.closed()) break;
    }
    if (events.minimised()) {
      // Nothing is drawn or timed while the game is put away.
      SDL_WaitEventTimeout(nullptr, 100);
      last = std::chrono::steady_clock::now();
      continue;
    }
    double dt = step;
    if (realTime) {
      // At most 60 frames a second, whatever the display's refresh.
      auto now = std::chrono::steady_clock::now();
      auto spent = now - last;
      if (spent < std::chrono::microseconds(16667))
        std::this_thread::sleep_for(std::chrono::microseconds(16667) - spent);
      now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    if (movies.isPlaying()) {
      // The game is held while a movie plays: only the movie moves on.
      movies.update(dt);
      if (windowed) display.drawFrame();
    } else {
      world.step(dt);
      ++stepped;
    }
    ++ran;
    if (opt.screenshotEvery > 0 && ran % opt.screenshotEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06d.png", ran);
      display.saveScreenshot((std::filesystem::path(opt.screenshotDir) / name).string());
    }
    // A screen's picture is taken once it has run a while, not while a movie covers it.
    if (!movies.isPlaying())
      if (auto shot = sceneShots.afterFrame(world.lastSceneName(), stepped)) display.saveScreenshot(*shot);
  }
  if (const int sig = app::quitSignal())
    std::fprintf(stderr, "storygame: %s received, quitting\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
  // Closing the window, a quit signal, the end of the run and the game's own quit all end here.
  world.raiseAppQuit();

  int code = 0;
  if (!opt.screenshot.empty() && !display.saveScreenshot(opt.screenshot)) {
    std::fprintf(stderr, "storygame: no screenshot written to \"%s\"\n", opt.screenshot.c_str());
    code = 1;
  }
  std::string notes = display.headless() ? ", headless" : "";
  if (!opt.script.empty())
    notes += input.scriptPlaying() ? ", input script stopped before its end" : ", input script played to its end";
  std::fprintf(stderr, "storygame: ran %d frames (%.2f s of game time) of scene \"%s\", %zu objects%s\n", ran,
               world.worldTime(), scene.c_str(), world.objectCount(), notes.c_str());
  return code;
}
