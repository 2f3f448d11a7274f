// A headless run that would go on for a day ends on Ctrl+C (SIGINT) or SIGTERM
// the way closing the window ends a run: the quit writes the reminders and
// sends the analytics events, and the run exits with 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/AnalyticsBackend.h"
#include "engine/device/NotificationBackend.h"
#include "engine/io/DataDir.h"
#include "tests/support/TestWorld.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A limit used only to fail: a run that has not got there by then never will.
constexpr auto kLimit = std::chrono::seconds(60);

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The executable started with `args`, its output going to `log`; 0 when it cannot start.
pid_t start(const std::vector<std::string>& args, const fs::path& log) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  std::vector<std::string> words = {STORYGAME_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, STORYGAME_EXE, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return failed ? 0 : pid;
}

struct SignalCase {
  const char* name;
  int sig;
};

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, EndsAHeadlessRunThroughTheQuit) {
  testing_support::TempDir tmp;
  const fs::path data = tmp.path() / "data", log = tmp.path() / "run.log";
  // A first start: age 6 and OK on the consent screen, then the title, for as long as it is left.
  const pid_t pid = start({"--headless", "--fixed-step", "0.0166667", "--seconds", "100000", "--data-dir",
                           data.string(), "--script", PLAY_CONTENT_DIR "/early-quit.txt"},
                          log);
  ASSERT_GT(pid, 0);
  // The signal once the title's shell is up, with the reminders' keeper that the quit asks.
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (readFile(log).find("NotificationsManager awake done") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(kill(pid, GetParam().sig), 0);

  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ended != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the run went on after " << GetParam().name << "\n" << readFile(log);
  }
  const std::string output = readFile(log);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find(std::string(GetParam().name) + " received, quitting"), std::string::npos) << output;

  // What the quit leaves: the reminders (the first level's and the daily ones) and the age event sent.
  engine::io::setDataDir(data);
  std::vector<int> ids;
  for (const auto& n : engine::device::NotificationFileBackend::readFile()) ids.push_back(n.id);
  std::vector<std::string> ages;
  for (const auto& e : engine::device::AnalyticsFileBackend::readLog())
    if (e.name == "age") ages.push_back(e.field + "=" + e.value);
  engine::io::setDataDir({});
  EXPECT_EQ(ids, (std::vector<int>{100, 201, 202, 203})) << output;
  EXPECT_EQ(ages, std::vector<std::string>{"value=6"}) << output;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
