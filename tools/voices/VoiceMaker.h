#pragma once
// Speaks voice lines into OGG clips of the generated pack with espeak-ng (and
// ffmpeg for the encoding), run as programs with argument vectors, the text
// handed over in a file: nothing of it ever reaches a shell.
//
// Incremental: beside each clip the work folder keeps the text and settings it
// was spoken from; a clip whose text and settings did not change is not spoken
// again. A recorded clip of the same name in a source pack (NAME.wav or
// NAME.ogg) wins: the line is not spoken, and a spoken clip left from before
// is removed.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/voices/VoiceLines.h"

namespace tools {

struct VoiceSettings {
  std::string espeak = "espeak-ng";
  std::string ffmpeg = "ffmpeg";
  std::string voice = "ru";
  int wordsPerMinute = 135;  // unhurried, for children (espeak-ng speaks 175 by default)
  int pitch = 55;            // 0..99, 50 the voice's own
  int wordGap = 2;           // pause between words, in 10 ms
  int jobs = 4;              // lines spoken at once
};

struct VoiceReport {
  int spoken = 0;
  int unchanged = 0;
  int recorded = 0;  // left to a recorded clip
  int failed = 0;
};

class VoiceMaker {
 public:
  VoiceMaker(std::filesystem::path outRoot, std::filesystem::path workDir,
             std::vector<std::filesystem::path> recordedRoots, VoiceSettings settings);

  VoiceReport make(const std::vector<VoiceLine>& lines);
  // What a clip is spoken from: the settings and the text.
  std::string key(const VoiceLine& line) const;

 private:
  enum class Outcome { Spoken, Unchanged, Recorded, Failed };
  Outcome makeOne(const VoiceLine& line);
  bool speak(const VoiceLine& line, const std::filesystem::path& ogg);
  bool recorded(const VoiceLine& line) const;

  std::filesystem::path out_, work_;
  std::vector<std::filesystem::path> recorded_;
  VoiceSettings settings_;
};

// Runs a program with its arguments (no shell), its output to the log on
// failure; true when it exits with 0.
bool runProgram(const std::vector<std::string>& argv);

}  // namespace tools
