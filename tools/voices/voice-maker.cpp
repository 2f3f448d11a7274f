// voice-maker --out ROOT --work DIR [--scenes DIR]... [--recorded ROOT]...
//             [--espeak PROGRAM] [--ffmpeg PROGRAM] [--jobs N]
// Speaks the level table's texts and the voice lines of the scene files into
// ROOT/sounds/... as OGG clips. Exits with 1 when a line could not be spoken.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/voices/VoiceMaker.h"

namespace fs = std::filesystem;

// Arguments are read as option and value pairs, then the level table's lines and those of each
// scene file are gathered as separate lists, merged into one and handed to a single VoiceMaker.
int main(int argc, char** argv) {
  fs::path out, work;
  std::vector<fs::path> scenes, recorded;
  tools::VoiceSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Checked before the name is looked at, so even an unknown option standing last is reported as
    // lacking a value.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "voice-maker: %s needs a value\n", a.c_str());
      return 2;
    }
    // The value is taken whatever it looks like: "--out --work" sets the output root to "--work".
    const std::string v = argv[++i];
    // A repeated single option keeps its last value, while --scenes and --recorded add up in the
    // order given.
    if (a == "--out") out = v;
    else if (a == "--work") work = v;
    else if (a == "--scenes") scenes.emplace_back(v);
    else if (a == "--recorded") recorded.emplace_back(v);
    else if (a == "--espeak") settings.espeak = v;
    else if (a == "--ffmpeg") settings.ffmpeg = v;
    else if (a == "--jobs") settings.jobs = std::atoi(v.c_str());
    else {
      std::fprintf(stderr, "voice-maker: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (out.empty() || work.empty()) {
    std::fprintf(stderr, "voice-maker: --out and --work are needed\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::vector<tools::VoiceLine>> lists{tools::levelTableLines()};
  for (const fs::path& dir : scenes) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no specified order; sorting hands the lists to the merge in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) lists.push_back(tools::sceneLines(f));
  }
  const auto lines = tools::mergeLines(lists);
  tools::VoiceMaker maker(out, work, recorded, settings);
  const tools::VoiceReport r = maker.make(lines);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("voice-maker: %d spoken, %d unchanged, %d left to recordings, %d failed (%.1f s)\n", r.spoken,
              r.unchanged, r.recorded, r.failed, seconds);
  // Unchanged and recorded lines count as success; 2 is kept for usage errors.
  return r.failed > 0 ? 1 : 0;
}
