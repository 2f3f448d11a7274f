/*
 * Turns the argument list into an AppOptions in one pass from left to right and stops at the first
 * mistake, leaving a message in the result's error. Options with a value fetch it through one
 * lambda that also moves the loop index on. Numbers then go through converters that accept the
 * whole text or nothing. Paths and names are stored as given, with no check that they exist.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cstdlib>

namespace app {

namespace {
// strtol stops at the first character it cannot use, so a non-zero *end means leftover text: "12x"
// fails at the x. out is written only on success.
bool toInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // Refusing negatives keeps the -1 defaults in AppOptions out of a user's reach. The upper limit
  // fits a 32-bit int, so the cast loses nothing where long is wider.
  if (*end || errno || v < 0 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}
bool toDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // Written as !(v > 0) because NaN, which strtod accepts as text, fails every such comparison; v
  // <= 0 would let it through. The upper limit also stops "inf".
  if (*end || errno || !(v > 0) || v > 1e7) return false;
  out = v;
  return true;
}
}  // namespace

std::string usage(const std::string& defaultDataDir) {
  return "usage: storygame [options]\n"
         "  --headless               draw into memory, no window\n"
         "  --frames N               run N frames, then quit\n"
         "  --seconds S              run S seconds of game time, then quit\n"
         "  --fixed-step DT          step the game clock by DT seconds a frame\n"
         "  --content DIR            content pack folder (default: the built-in pack);\n"
         "                           repeat to search several folders in order\n"
         "  --scene NAME             first scene to load\n"
         "  --data-dir DIR           the data folder (default below)\n"
         "  --script FILE            scripted input\n"
         "  --screenshot FILE        PNG of the last frame\n"
         "  --screenshot-every K DIR PNG of every K-th frame into DIR\n"
         "  --screenshot-scenes DIR  PNG of every screen the run passes into DIR\n"
         "  --content-server URL     address of the content server\n"
         "  --seed N                 seed of the random source\n"
         "  --debug-lines            draw the debug lines over the frame\n"
         "  --help                   this text\n"
         "\n"
         "Without a display the game says so and runs headless.\n"
         "\n"
         "The data folder keeps, between runs, the player's progress and the age answer\n"
         "(account.save), the analytics events still to send, the reminders and the\n"
         "settings. The default is " + defaultDataDir + "\n"
         "($XDG_DATA_HOME/storygame, else ~/.local/share/storygame). To start afresh,\n"
         "remove it or give --data-dir a new folder.\n"
         "\n"
         "Exit codes:\n"
         "  0  the run ended: the window closed, the game quit, or --frames or --seconds ran out\n"
         "  1  the game could not start (nothing to draw into, the first scene did not load),\n"
         "     or the --screenshot was not written\n"
         "  2  a bad command line or input script, or a picture folder that cannot be made\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Holds i by reference, so the loop's own ++i then steps past the value: for "--frames 10" at
    // index 0, i becomes 1 here and the loop goes on at 2. The next argument is taken as it
    // stands, even if it starts with dashes. The reference a stays on the option's name, so the
    // message is still right.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--debug-lines") o.debugLines = true;
    else if (a == "--frames") {
      if (!value(v)) return r;
      if (!toInt(v, o.frames)) { r.error = "--frames: expected a whole number, got \"" + v + "\""; return r; }
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      if (!toDouble(v, o.seconds)) { r.error = "--seconds: expected a positive number, got \"" + v + "\""; return r; }
    } else if (a == "--fixed-step") {
      if (!value(v)) return r;
      if (!toDouble(v, o.fixedStep) || o.fixedStep > 1) {
        r.error = "--fixed-step: expected seconds between 0 and 1, got \"" + v + "\"";
        return r;
      }
    } else if (a == "--content") {
      if (!value(v)) return r;
      // Appended, so repeats keep their order; for the other options with a value, the last one
      // given wins.
      o.contentDirs.push_back(v);
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--screenshot-every") {
      if (!value(v)) return r;
      // toInt lets 0 through, but 0 is the default that means no pictures, so it is refused here.
      if (!toInt(v, o.screenshotEvery) || o.screenshotEvery < 1) {
        r.error = "--screenshot-every: expected a whole number above 0, got \"" + v + "\"";
        return r;
      }
      // A second value for the same option: "--screenshot-every 30 shots" stores 30, then "shots".
      if (!value(o.screenshotDir)) return r;
    } else if (a == "--screenshot-scenes") {
      if (!value(o.sceneShotDir)) return r;
    } else if (a == "--content-server") {
      if (!value(o.contentServer)) return r;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      // Parsed into a local first, so o.seed stays empty unless a number was given; "--seed 0" is
      // thus different from no seed.
      int s = 0;
      if (!toInt(v, s)) { r.error = "--seed: expected a whole number, got \"" + v + "\""; return r; }
      o.seed = static_cast<unsigned>(s);
    } else {
      // Names must match exactly, so "--frames=10" ends up here too.
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  return r;
}

}  // namespace app
