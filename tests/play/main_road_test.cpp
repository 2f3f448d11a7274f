// The game's main road, played by the real executable, headless, with scripted
// taps: a first start with no data folder (consent and age, loading, title, the
// first level of the main line won, the index with its stars, quit through the
// exit menu), a second start on the same folder, and the same road with the
// content server unreachable or a broken save file. Checked by the screens the
// run passed and by what it left in its data folder.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/AnalyticsBackend.h"
#include "engine/device/NotificationBackend.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "tests/play/GameRun.h"
#include "tests/play/PlayShots.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using play::meanColour;
using play::quoted;
using play::Rgb;
using play::screensOf;

constexpr const char* kLevel = "scene-0A";  // the first level of the main line
constexpr double kRunLimit = 30;           // seconds of game time; the road quits well before

struct Road {
  play::GameRun run;
  fs::path data;
  fs::path shots;
};

// One run on the default content plus the test level, writing a picture of each screen it passes.
Road playRoad(const fs::path& data, const fs::path& shots, const std::string& script, double seconds,
              const std::string& extra = "") {
  const std::string play = PLAY_CONTENT_DIR;
  Road road{{}, data, shots};
  road.run = play::runGame("--headless --fixed-step 0.0166667 --seed 12345 --seconds " + std::to_string(seconds) +
                           " --content " + quoted(play) + " --content " + quoted(PROJECT_SOURCE_DIR "/content") +
                           " --content " + quoted(PROJECT_BINARY_DIR "/content") + " --data-dir " +
                           quoted(data.string()) + " --screenshot-scenes " + quoted(shots.string()) +
                           " --script " + quoted(play + "/" + script) + " " + extra);
  return road;
}

// Seconds of game time from the executable's last line ("ran N frames (T s of game time)").
double gameTimeOf(const std::string& output) {
  const auto at = output.rfind(" frames (");
  return at == std::string::npos ? -1 : std::atof(output.c_str() + at + 9);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The data folder's files read back through the game's own readers.
class DataFolder {
 public:
  explicit DataFolder(const fs::path& dir) {
    engine::io::setDataDir(dir);
    game::ACCOUNT::Reset();
  }
  ~DataFolder() {
    game::ACCOUNT::Reset();
    engine::io::setDataDir({});
  }
  // The level events of the analytics log in order ("name field=value"): the
  // events with a level id and those named after a level; the "age" events apart.
  static std::vector<std::string> levelEvents() {
    std::vector<std::string> lines;
    for (const auto& e : engine::device::AnalyticsFileBackend::readLog())
      if ((e.field == "id" && !e.value.empty()) || e.name == kLevel || e.name == "start")
        lines.push_back(e.name + " " + e.field + "=" + e.value);
    return lines;
  }
  static std::vector<std::string> ageEvents() {
    std::vector<std::string> ages;
    for (const auto& e : engine::device::AnalyticsFileBackend::readLog())
      if (e.name == "age") ages.push_back(e.field + "=" + e.value);
    return ages;
  }
};

// What every played road leaves behind, whatever went wrong around it.
void expectRoadPlayed(const Road& road) {
  const play::GameRun& r = road.run;
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("input script played to its end"), std::string::npos) << r.output;
  // The exit menu's "yes" ended the run, not the time limit.
  EXPECT_NE(r.output.find("-- Quit --"), std::string::npos) << r.output;
  EXPECT_GT(gameTimeOf(r.output), 0) << r.output;
  EXPECT_LT(gameTimeOf(r.output), kRunLimit - 1) << r.output;
  EXPECT_EQ(screensOf(road.shots), (std::vector<std::string>{"gdpr", "main", kLevel, "index"})) << r.output;
  // The index shows the win: the three stars of the first tile are golden,
  // those of the second (unplayed) tile are not. Star centres in the picture,
  // from its top-left: the tiles stand at x -322 and -108, y 100 of the design
  // area, their stars 58 apart, 74 below the tile's centre.
  const fs::path index = road.shots / "04-index.png";
  for (int star = 0; star < 3; ++star) {
    const int y = 384 - (100 - 74);
    const Rgb won = meanColour(index, 512 - 322 + (star - 1) * 58, y);
    const Rgb unplayed = meanColour(index, 512 - 108 + (star - 1) * 58, y);
    SCOPED_TRACE("star " + std::to_string(star + 1));
    EXPECT_GT((won.r + won.g) / 2 - won.b, 80) << won.r << " " << won.g << " " << won.b;
    EXPECT_LT((unplayed.r + unplayed.g) / 2 - unplayed.b, 40) << unplayed.r << " " << unplayed.g << " " << unplayed.b;
  }

  DataFolder folder(road.data);
  ASSERT_TRUE(fs::exists(road.data / "account.save")) << r.output;
  EXPECT_EQ(game::ACCOUNT::Age(), 6);
  EXPECT_EQ(game::ACCOUNT::GetStars(kLevel), 3) << "won well within the level's gold time";
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow(kLevel), 0);

  const std::vector<std::string> expected = {
      // The title's start button on a first start.
      "LevelComplete id=start", "start stars=1", "start time=0", "First-Pass id=start",
      // The level: started from its intro menu, won.
      "StartLevel id=scene-0A", "LevelComplete id=scene-0A", "scene-0A stars=3", "scene-0A time=0",
      "First-Pass id=scene-0A"};
  EXPECT_EQ(DataFolder::levelEvents(), expected) << r.output;
  EXPECT_EQ(DataFolder::ageEvents(), std::vector<std::string>{"value=6"}) << r.output;

  // Leaving scheduled the reminders: the next level of the main line, then the daily ones.
  int badge = -1;
  const auto reminders = engine::device::NotificationFileBackend::readFile(&badge);
  EXPECT_EQ(badge, 0);
  std::vector<int> ids;
  for (const auto& n : reminders) ids.push_back(n.id);
  EXPECT_EQ(ids, (std::vector<int>{100, 201, 202, 203})) << r.output;
  const game::RecordLevel* next = game::LEVELS::GetLevel(game::GameType::MAIN, 1);
  ASSERT_NE(next, nullptr);
  ASSERT_FALSE(reminders.empty());
  EXPECT_EQ(reminders.front().title, next->txt_title.ru.value_or("?"));
  for (const auto& n : reminders) EXPECT_GT(n.delay, 0) << n.id;
}

TEST(MainRoad, FirstStartPlaysTheFirstLevelAndASecondStartKeepsTheAge) {
  testing_support::TempDir tmp;
  const fs::path data = tmp.path() / "data";  // no data folder yet
  const Road first = playRoad(data, tmp.path() / "shots-1", "main-road.txt", kRunLimit);
  expectRoadPlayed(first);
  if (HasFatalFailure()) return;

  // Again on the same folder: the consent screen keeps the age and shows no
  // picker, so the tap where its age 3 would be does nothing; OK leads to the title.
  const Road second = playRoad(data, tmp.path() / "shots-2", "second-start.txt", 5);
  ASSERT_EQ(second.run.code, 0) << second.run.output;
  EXPECT_NE(second.run.output.find("awake: Age=6"), std::string::npos) << second.run.output;
  EXPECT_EQ(second.run.output.find("MenuAgeButton.OnTap"), std::string::npos) << second.run.output;
  EXPECT_EQ(screensOf(second.shots), (std::vector<std::string>{"gdpr", "main"})) << second.run.output;
  DataFolder folder(data);
  EXPECT_EQ(game::ACCOUNT::Age(), 6);
  EXPECT_EQ(game::ACCOUNT::GetStars(kLevel), 3);
  // The kept age is not reported again.
  EXPECT_EQ(DataFolder::ageEvents(), std::vector<std::string>{"value=6"});
}

TEST(MainRoad, EndingTheRunOnTheTitleStillSendsTheBufferedEventsAndSchedulesReminders) {
  // The end of a run takes the same way out as closing the window. The age
  // event waits five seconds in the analytics buffer after the title opens;
  // this run ends before that, so only leaving can have sent it.
  testing_support::TempDir tmp;
  const Road road = playRoad(tmp.path() / "data", tmp.path() / "shots", "early-quit.txt", 4.5);
  ASSERT_EQ(road.run.code, 0) << road.run.output;
  EXPECT_EQ(screensOf(road.shots), (std::vector<std::string>{"gdpr", "main"})) << road.run.output;
  DataFolder folder(road.data);
  EXPECT_EQ(DataFolder::ageEvents(), std::vector<std::string>{"value=6"}) << road.run.output;
  std::vector<int> ids;
  for (const auto& n : engine::device::NotificationFileBackend::readFile()) ids.push_back(n.id);
  // Nothing solved yet: the first level's reminder and the daily ones.
  EXPECT_EQ(ids, (std::vector<int>{100, 201, 202, 203})) << road.run.output;
}

TEST(DemoWalk, PassesEveryScreenOfTheDefaultContentAndQuits) {
  // The walk that scripts/run-game plays without a display, on the built-in content alone.
  testing_support::TempDir tmp;
  const fs::path shots = tmp.path() / "shots";
  const play::GameRun r = play::runGame(
      "--headless --fixed-step 0.0166667 --seed 12345 --seconds 60 --data-dir " + quoted((tmp.path() / "data").string()) +
      " --screenshot-scenes " + quoted(shots.string()) + " --script " +
      quoted(PROJECT_SOURCE_DIR "/content/scripts/demo-walk.txt"));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("input script played to its end"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("-- Quit --"), std::string::npos) << r.output;
  EXPECT_LT(gameTimeOf(r.output), 59) << r.output;
  // The first tile opens its level; its intro menu leads back to the index.
  EXPECT_EQ(r.output.find("is missing; opening index"), std::string::npos) << r.output;
  EXPECT_EQ(screensOf(shots), (std::vector<std::string>{"gdpr", "main", "index", "index-tetris", "index",
                                                        "index-puzzle", "index", "index-memory", "index",
                                                        "other-apps", "index", "scene-0A", "index"}))
      << r.output;
}

// A local port that nothing listens on (bound, read, released).
int closedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (s >= 0) close(s);
  return port;
}

struct Trouble {
  const char* name;
  const char* logSays;  // a line of the run's log
};

class MainRoadInTrouble : public ::testing::TestWithParam<Trouble> {};

TEST_P(MainRoadInTrouble, IsPlayedThroughAllTheSame) {
  const Trouble& t = GetParam();
  testing_support::TempDir tmp;
  const fs::path data = tmp.path() / "data";
  std::string extra;
  std::vector<std::string> says = {t.logSays};
  const std::string garbage = "\x01\x02 not a save file at all \xff\xfe";
  if (std::string(t.name) == "ContentServerUnreachable") {
    const int port = closedPort();
    ASSERT_GT(port, 0);
    extra = "--content-server http://127.0.0.1:" + std::to_string(port);
    says.push_back("Load From Url=http://127.0.0.1:" + std::to_string(port) + "/data-apps/");
  } else {
    fs::create_directories(data);
    std::ofstream(data / "account.save", std::ios::binary) << garbage;
  }
  const Road road = playRoad(data, tmp.path() / "shots", "main-road.txt", kRunLimit, extra);
  for (const std::string& line : says)
    EXPECT_NE(road.run.output.find(line), std::string::npos) << line << "\n" << road.run.output;
  expectRoadPlayed(road);
  if (std::string(t.name) == "BrokenSaveFile") {
    EXPECT_EQ(readFile(data / "account.save.bad"), garbage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainRoadInTrouble,
    ::testing::Values(
        Trouble{"ContentServerUnreachable", "unable to load localization from url="},
        // The game starts fresh (the age picker opens as on a first start) and keeps the bad file aside.
        Trouble{"BrokenSaveFile", "account.save cannot be read; kept as account.save.bad, starting a fresh account"}),
    [](const ::testing::TestParamInfo<Trouble>& info) { return std::string(info.param.name); });

}  // namespace
