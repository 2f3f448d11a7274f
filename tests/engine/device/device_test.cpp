/*
 * Exercises the device layer: web addresses, platform queries, language, analytics, reminders and
 * the local clock. Back-ends, the URL opener, the clock and the data folder are process-wide
 * settings, so the fixture points them at a temporary folder and puts the defaults back
 * afterwards. The file back-ends are checked by writing through an instance and reading the stored
 * file back through static readers or as raw text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/device/NotificationBackend.h"
#include "engine/device/Platform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

using namespace engine::device;

namespace {

// GoogleTest builds a new fixture for each test, so each one gets its own folder and log capture.
// The folder member exists before SetUp runs, which needs its path.
class DeviceDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    engine::io::setDataDir(dir.path());
  }
  // Hooks set by a test may capture that test's locals by reference. Those locals are gone by now,
  // so nothing may call a hook before it is reset here.
  void TearDown() override {
    engine::io::setDataDir({});
    setAnalyticsBackend(nullptr);
    setNotificationBackend(nullptr);
    setLocalClock(nullptr);
    setUrlOpener(nullptr);
  }
  testing_support::TempDir dir;
  engine::log::Capture logs;
};

}  // namespace

TEST(WebAddress, OnlyHttpAndHttpsWithAHostPass) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme must stand at the very start, in either letter case, and be followed by "//" and a
  // host that is not empty. Blanks and line breaks are refused even after a good host, so extra
  // words cannot ride along to whatever opens the address.
  const Case cases[] = {
      {"http://example.org", true},
      {"https://example.org/path?q=1#x", true},
      {"HTTPS://Example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"mailto:someone@example.org", false},
      {"http://", false},
      {"https:///path", false},
      {"http:example.org", false},
      {"see http://example.org", false},
      {"http://example.org; rm -rf ~", false},
      {"http://example.org\n--flag", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.url), c.ok) << c.url;
}

TEST_F(DeviceDataFolder, OpenUrlRefusesOtherSchemesWithoutReachingTheOpener) {
  std::vector<std::string> opened;
  setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_FALSE(openURL("file:///etc/passwd"));
  // A web address inside the text is not enough; the string has to begin with one.
  EXPECT_FALSE(openURL("xdg-open http://x.org"));
  EXPECT_TRUE(logs.contains("refused"));
  // Refusal has to happen before the opener is called, which is why the list is checked and not
  // just the return value.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(openURL("https://example.org/a"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
}

TEST(Device, DesktopIsNeitherPhoneAndQuitAsksTheWorld) {
  EXPECT_EQ(platform(), Platform::Desktop);
  EXPECT_FALSE(isAndroid());
  EXPECT_FALSE(isIPhone());
  engine::World world;
  EXPECT_FALSE(world.quitRequested());
  // Quitting only raises a flag on the world; the process goes on, and the world can still be
  // asked about it.
  quit(world);
  EXPECT_TRUE(world.quitRequested());
}

TEST(Device, SystemLanguageFollowsTheLocaleHintAndScreenStaysAwake) {
  // SDL also reads its hints from environment variables. The first entry of the list wins and is
  // cut to its lower-case language part, with "_" or "-" as the divider: "ru_RU,en_US" gives "ru"
  // and "EN-gb" gives "en".
  setenv("SDL_PREFERRED_LOCALES", "ru_RU,en_US", 1);
  EXPECT_EQ(systemLanguage(), "ru");
  setenv("SDL_PREFERRED_LOCALES", "EN-gb", 1);
  EXPECT_EQ(systemLanguage(), "en");
  // The environment is shared by the whole process, so the hint must not stay behind for later
  // tests.
  unsetenv("SDL_PREFERRED_LOCALES");
  keepScreenAwake(true);
  EXPECT_TRUE(screenKeptAwake());
  keepScreenAwake(false);
  EXPECT_FALSE(screenKeptAwake());
}

TEST_F(DeviceDataFolder, AnalyticsFileBackendAppendsOneLinePerEvent) {
  // The default back-end is the file one.
  analyticsBackend().logEvent("StartLevel", "id", "scene-puzzle-1");
  // Tab separates the fields and a newline ends the record, so both must be escaped inside a
  // value, and the backslash too, or reading back would be ambiguous.
  analyticsBackend().logEvent("odd\tname", "line\nbreak", "back\\slash");
  auto text = engine::io::readFile(dir.path() / "analytics.log");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "StartLevel\tid\tscene-puzzle-1\nodd\\tname\tline\\nbreak\tback\\\\slash\n");
  std::vector<AnalyticsEvent> expected = {{"StartLevel", "id", "scene-puzzle-1"},
                                          {"odd\tname", "line\nbreak", "back\\slash"}};
  // Reading undoes the escapes: the stored back\\slash comes out as back\slash again.
  EXPECT_EQ(AnalyticsFileBackend::readLog(), expected);
}

// Where the log cannot be written the back-end says so once and drops the
// events; it never throws.
TEST_F(DeviceDataFolder, AnalyticsFileBackendDropsWhatItCannotWriteAndSaysSoOnce) {
  // Each case blocks the log in its own way: a parent that is a file, a folder under the log's own
  // name, or missing write permission.
  struct Case {
    const char* what;
    // A function and not a ready path, so that each obstacle is built only when its case runs.
    std::function<std::filesystem::path()> folder;  // makes the data folder to use
  } cases[] = {
      {"a file where the data folder should be", [&] { return dir.write("blocker", "x") / "sub"; }},
      {"a folder where the log should be",
       [&] {
         std::filesystem::create_directories(dir.path() / "taken" / "analytics.log");
         return dir.path() / "taken";
       }},
      {"a read-only folder",
       [&] {
         const auto ro = dir.path() / "read-only";
         std::filesystem::create_directories(ro);
         std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         // The superuser writes anyway: a folder in the log's place stands in for the lock.
         if (engine::io::writeFile(ro / "probe", "x")) std::filesystem::create_directories(ro / "analytics.log");
         return ro;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.clear();
    engine::io::setDataDir(c.folder());
    // A new back-end for each case, because one that has already warned stays silent.
    AnalyticsFileBackend backend;
    // Three failed events must still give a single log entry, so the warning cannot be tied to
    // each event.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(backend.logEvent("a", "b", std::to_string(i)));
    EXPECT_EQ(logs.entries().size(), 1u) << logs.all();
    EXPECT_EQ(logs.count(engine::log::Level::Warning), 1) << logs.all();
    EXPECT_TRUE(logs.contains("analytics.log cannot be written; events are dropped")) << logs.all();
    EXPECT_TRUE(AnalyticsFileBackend::readLog().empty());
  }
  // Removing entries from a folder needs write permission on it, so the permission is given back
  // before the temporary folder is cleaned up.
  std::filesystem::permissions(dir.path() / "read-only", std::filesystem::perms::owner_all);
}

TEST_F(DeviceDataFolder, MemoryAnalyticsBackendRecordsFailsAndReportsItsCheck) {
  // The test keeps a share of the installed back-end, so it can steer it and look at its events
  // while the code under test goes through analyticsBackend().
  auto memory = std::make_shared<MemoryAnalyticsBackend>();
  setAnalyticsBackend(memory);
  analyticsBackend().logEvent("a", "f", "1");
  // While a failure is set, logEvent throws and records nothing: "b" is missing from the events
  // below. The second failWith call ends the failure.
  memory->failWith("offline");
  EXPECT_THROW(analyticsBackend().logEvent("b", "f", "2"), std::runtime_error);
  memory->failWith("");
  analyticsBackend().logEvent("c", "f", "3");
  EXPECT_EQ(memory->events, (std::vector<AnalyticsEvent>{{"a", "f", "1"}, {"c", "f", "3"}}));

  std::string status;
  // Starts as the opposite of the expected result, so a callback that never ran would be noticed.
  // The check reports before it returns.
  bool available = true;
  memory->failCheckWith("missing dependency");
  memory->checkDependencies([&](bool ok, const std::string& s) {
    available = ok;
    status = s;
  });
  EXPECT_FALSE(available);
  EXPECT_EQ(status, "missing dependency");
  // Installing the memory back-end replaces the file one completely, so no log file may appear.
  EXPECT_FALSE(engine::io::readFile(dir.path() / "analytics.log"));
}

TEST_F(DeviceDataFolder, NotificationFileKeepsPendingRemindersAndBadge) {
  NotificationFileBackend backend;
  ASSERT_TRUE(backend.initialize());
  // The quotes inside the text check that the JSON file escapes them and gives them back
  // unchanged.
  backend.schedule({43200, "Title", "Text \"quoted\"", 100, 1});
  backend.schedule({604800, "T2", "M2", 201, 2});
  backend.setBadgeNumber(3);
  // A value the back-end never stored, so a reader that leaves the badge untouched would show.
  int badge = -1;
  auto stored = NotificationFileBackend::readFile(&badge);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], (ScheduledNotification{43200, "Title", "Text \"quoted\"", 100, 1}));
  EXPECT_EQ(stored[1].id, 201);
  EXPECT_EQ(badge, 3);

  // A new run finds them, and cancel-all empties the file.
  NotificationFileBackend next;
  // A second instance has no memory of the first; what it knows comes from the file that
  // initialize() loads.
  next.initialize();
  EXPECT_EQ(next.pending().size(), 2u);
  EXPECT_EQ(next.badgeNumber(), 3);
  next.cancelAll();
  EXPECT_TRUE(NotificationFileBackend::readFile(&badge).empty());
  // Cancelling clears the reminders only; the badge number stays at 3.
  EXPECT_EQ(badge, 3);
}

TEST_F(DeviceDataFolder, BrokenNotificationFileCountsAsEmpty) {
  // Three depths of damage: no JSON at all, valid JSON with an array at the top, and the right
  // layout with text where the delay belongs. In each case start-up succeeds with nothing pending,
  // and the log names the file.
  for (const char* text : {"not json", "[1,2]", "{\"notifications\": [{\"delay\": \"soon\"}]}"}) {
    dir.write("notifications.json", text);
    logs.clear();
    NotificationFileBackend backend;
    EXPECT_TRUE(backend.initialize()) << text;
    EXPECT_TRUE(backend.pending().empty()) << text;
    EXPECT_TRUE(logs.contains("notifications.json")) << text;
  }
  NotificationFileBackend refusing;
  refusing.refuseInit = true;
  EXPECT_FALSE(refusing.initialize());
  EXPECT_FALSE(refusing.initialized());
}

TEST_F(DeviceDataFolder, LocalClockCanBePinned) {
  const LocalTime pinned = makeLocalTime(2026, 3, 1, 10, 0);
  setLocalClock([&] { return pinned; });
  EXPECT_EQ(localNow(), pinned);
  // 10:00 plus 14 hours is midnight, so the sum must roll over to the next day and print the hour
  // as 00.
  EXPECT_EQ(formatLocalTime(pinned + std::chrono::hours(14)), "2026-03-02 00:00:00");
  setLocalClock(nullptr);
  EXPECT_NE(localNow(), pinned);
}
