#pragma once
// Command-line options of the executable.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  bool help = false;
  int frames = -1;          // -1: run until closed (a window) or 600 frames (headless)
  double seconds = -1;      // -1: not set
  double fixedStep = 0;     // 0: real time
  // Content pack folders, searched in order (--content may be given more than
  // once); none: the built-in default pack.
  std::vector<std::string> contentDirs;
  std::string scene;        // empty: the first scene of the game
  std::string dataDir;      // empty: the user's data folder for the game
  std::string script;       // scripted input file
  std::string screenshot;   // PNG of the last frame
  int screenshotEvery = 0;  // with screenshotDir: every K-th frame
  std::string screenshotDir;
  // A PNG of every screen the run passes, once it has faded in (kSceneShotDelay
  // frames after its scene loaded), named "NN-scene.png".
  std::string sceneShotDir;
  static constexpr int kSceneShotDelay = 75;
  std::string contentServer;
  std::optional<unsigned> seed;
  bool debugLines = false;  // draw the debug lines over the frame
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);
// The --help text; it names the data folder used when --data-dir is not given.
std::string usage(const std::string& defaultDataDir);

}  // namespace app
