#pragma once
// What the voice maker speaks: the level table's intro, finish and fail texts
// under their clip names, and from the scene files the texts of the demo level
// records ("DemoLevel" components), the words of the jigsaw pieces
// ("GamePuzzle_Info" components) under their "audio" names and the names of
// items ("ObjectInfo" components) under their "audio_rus" names.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct VoiceLine {
  std::string clip;    // content-relative, without extension: "sounds/scene0a-text-intro"
  std::string text;    // the Russian text
  std::string source;  // where it came from, for log lines
};

// Every level of every line; a clip name shared by several levels comes once.
std::vector<VoiceLine> levelTableLines();
// The lines a scene file carries. A file that cannot be read or parsed gives
// none, with a log line.
std::vector<VoiceLine> sceneLines(const std::filesystem::path& sceneFile);
// Joins lists, the first of a clip name winning; a later different text under
// the same name is logged and left out. Lines with an unsafe clip name (absolute
// or climbing out of the pack) or an empty text are logged and left out.
std::vector<VoiceLine> mergeLines(const std::vector<std::vector<VoiceLine>>& lists);

}  // namespace tools
