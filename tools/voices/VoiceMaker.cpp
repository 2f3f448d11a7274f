/*
 * Turns lines into Ogg clips by running a speech program and an encoder, several lines at once.
 * make hands lines to worker threads; for each, makeOne prefers a recording, then keeps a clip
 * whose stamp matches the current key, and otherwise calls speak. Clips go under the output root,
 * while stamps and the intermediate text and sound live in the work folder. Both are named by
 * clip, so two lines with the same clip name must not be passed in together.
 */
#include "tools/voices/VoiceMaker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace tools {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool writeFile(const fs::path& p, const std::string& text) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::mutex logMutex;

}  // namespace

// Takes the program name first, so argv must not be empty. The arguments go over without a shell,
// so spaces and quotes in paths need no escaping. True only for a normal exit with code 0; death
// by a signal counts as failure.
bool runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The programs' chatter stays out of the build log; failures are reported below.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::lock_guard lock(logMutex);
    engine::log::error("voices: cannot run " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave the child unreaped.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

VoiceMaker::VoiceMaker(fs::path outRoot, fs::path workDir, std::vector<fs::path> recordedRoots,
                       VoiceSettings settings)
    : out_(std::move(outRoot)), work_(std::move(workDir)), recorded_(std::move(recordedRoots)),
      settings_(std::move(settings)) {}

// A setting that changes the sound belongs in here, or clips made with its old value still pass as
// unchanged.
std::string VoiceMaker::key(const VoiceLine& line) const {
  return "voice=" + settings_.voice + " speed=" + std::to_string(settings_.wordsPerMinute) +
         " pitch=" + std::to_string(settings_.pitch) + " gap=" + std::to_string(settings_.wordGap) + "\n" + line.text;
}

// The recorded roots must not include the output root, or a spoken clip would count as a recording
// and makeOne would delete it.
bool VoiceMaker::recorded(const VoiceLine& line) const {
  for (const fs::path& root : recorded_)
    for (const char* ext : {".wav", ".ogg"}) {
      std::error_code ec;
      if (fs::is_regular_file(root / (line.clip + ext), ec)) return true;
    }
  return false;
}

bool VoiceMaker::speak(const VoiceLine& line, const fs::path& ogg) {
  const fs::path base = work_ / line.clip;
  const fs::path textFile = base.string() + ".speak.txt";
  const fs::path wav = base.string() + ".speak.wav";
  const fs::path tmp = ogg.string() + ".part";
  std::error_code ec;
  fs::create_directories(ogg.parent_path(), ec);
  // The chain stops at the first step that fails. The encoder writes to a .part name, which says
  // nothing about the format, hence the explicit "-f ogg".
  bool ok = writeFile(textFile, line.text) &&
            runProgram({settings_.espeak, "-v", settings_.voice, "-s", std::to_string(settings_.wordsPerMinute), "-p",
                        std::to_string(settings_.pitch), "-g", std::to_string(settings_.wordGap), "-f",
                        textFile.string(), "-w", wav.string()}) &&
            runProgram({settings_.ffmpeg, "-y", "-nostdin", "-loglevel", "error", "-i", wav.string(), "-ac", "1",
                        "-ar", "44100", "-c:a", "libvorbis", "-q:a", "3", "-f", "ogg", tmp.string()});
  if (ok) {
    fs::rename(tmp, ogg, ec);
    ok = !ec;
  }
  fs::remove(textFile, ec);
  fs::remove(wav, ec);
  fs::remove(tmp, ec);
  return ok;
}

VoiceMaker::Outcome VoiceMaker::makeOne(const VoiceLine& line) {
  const fs::path ogg = out_ / (line.clip + ".ogg");
  const fs::path stamp = work_ / (line.clip + ".txt");
  std::error_code ec;
  if (recorded(line)) {
    // A spoken clip from before would still be found beside a recording in .wav.
    fs::remove(ogg, ec);
    fs::remove(stamp, ec);
    return Outcome::Recorded;
  }
  const std::string wanted = key(line);
  if (fs::is_regular_file(ogg, ec) && readFile(stamp) == wanted) return Outcome::Unchanged;
  // The old stamp goes before speaking, so a failed or interrupted attempt is tried again next
  // time; the new one is written only once the clip is in place.
  fs::remove(stamp, ec);
  if (!speak(line, ogg)) {
    std::lock_guard lock(logMutex);
    engine::log::error("voices: could not speak " + line.clip + " (" + line.source + ")");
    return Outcome::Failed;
  }
  writeFile(stamp, wanted);
  return Outcome::Spoken;
}

VoiceReport VoiceMaker::make(const std::vector<VoiceLine>& lines) {
  std::vector<Outcome> outcomes(lines.size(), Outcome::Failed);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // next++ gives each index to one thread, and each outcome has its own element, so no lock is
    // needed.
    for (size_t i; (i = next++) < lines.size();) outcomes[i] = makeOne(lines[i]);
  };
  const int jobs = std::clamp(settings_.jobs, 1, 64);
  std::vector<std::thread> pool;
  // The calling thread works too, so 4 jobs with 10 lines start 3 threads, and with 2 lines just
  // 1.
  for (int j = 1; j < jobs && static_cast<size_t>(j) < lines.size(); ++j) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  VoiceReport r;
  for (Outcome o : outcomes) {
    if (o == Outcome::Spoken) ++r.spoken;
    else if (o == Outcome::Unchanged) ++r.unchanged;
    else if (o == Outcome::Recorded) ++r.recorded;
    else ++r.failed;
  }
  return r;
}

}  // namespace tools
