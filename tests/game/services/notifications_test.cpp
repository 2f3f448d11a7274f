/*
 * Drives the reminder manager through pauses, quits and direct pushes, then checks what reached
 * the notification file rather than the manager's own state. Every test but the pure time check
 * builds a world with the root first, since the manager hangs on the root object. Leaving the app
 * replaces the stored set. Stars and the clock decide its contents, so tests set both before they
 * raise a pause.
 */
#include <gtest/gtest.h>

#include "engine/device/NotificationBackend.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/root/ROOT.h"
#include "game/services/reporters/NotificationsManager.h"
#include "tests/game/services/ServicesTestSupport.h"

using engine::device::makeLocalTime;
using engine::device::NotificationFileBackend;
using engine::device::ScheduledNotification;
using game::ACCOUNT;
using game::GameType;
using game::LEVELS;
using game::NotificationsManager;

namespace {

// Stored delays are in seconds, so expected values are built from these units.
constexpr long long kHour = 3600;
constexpr long long kDay = 24 * kHour;

class NotificationsTest : public services_test::ServicesTest {
 public:
  // The first `n` main-line levels get a star.
  static void starFirst(int n) {
    for (int i = 0; i < n; ++i) ACCOUNT::AddResults(LEVELS::GetLevel(GameType::MAIN, i)->id, 1);
  }
  // Call only after makeWorldWithRoot(), because the lookup goes through ROOT::Instance.
  NotificationsManager* manager() {
    return game::ROOT::Instance->object().getComponent<NotificationsManager>();
  }
  // The part of a stored reminder that timing tests compare; titles and texts are left out. The
  // defaulted equality lets whole lists be compared, order included.
  struct Due {
    int id;
    long long delay;
    int badge;
    bool operator==(const Due&) const = default;
  };
  // The reminders now in the data folder's file.
  static std::vector<Due> stored(int* badge = nullptr) {
    std::vector<Due> out;
    for (const auto& n : NotificationFileBackend::readFile(badge)) out.push_back({n.id, n.delay, n.badge});
    return out;
  }
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace that
// holds NotificationsTest. A failed list comparison then prints the numbers.
void PrintTo(const NotificationsTest::Due& d, std::ostream* os) {
  *os << "{" << d.id << ", " << d.delay << ", " << d.badge << "}";
}

// The window is half-open: 9:00:00 and 20:59:59 stay, while 21:00:00 moves. Moved times lose their
// minutes and seconds, so 8:00:45 becomes 9:00:00.
TEST_F(NotificationsTest, CorrectTimeMovesDueTimesIntoTheDaytimeWindow) {
  struct Case {
    int hour, minute, second;
    int day, expHour, expMinute, expSecond;  // expected, day of March 2026
  } cases[] = {
      {8, 0, 45, 10, 9, 0, 0},     // before the window: 9:00 that day
      {2, 0, 0, 10, 9, 0, 0},
      {9, 0, 0, 10, 9, 0, 0},      // exactly 9:00 stays
      {10, 30, 15, 10, 10, 30, 15},
      {20, 59, 59, 10, 20, 59, 59},
      {21, 0, 0, 11, 9, 0, 0},     // exactly 21:00: 9:00 the next day
      {23, 59, 30, 11, 9, 0, 0},
  };
  for (const Case& c : cases) {
    auto in = makeLocalTime(2026, 3, 10, c.hour, c.minute, c.second);
    EXPECT_EQ(engine::device::formatLocalTime(NotificationsManager::CorrectTime(in)),
              engine::device::formatLocalTime(makeLocalTime(2026, 3, c.day, c.expHour, c.expMinute, c.expSecond)))
        << c.hour << ":" << c.minute;
  }
  // Month end rolls over.
  EXPECT_EQ(NotificationsManager::CorrectTime(makeLocalTime(2026, 3, 31, 22, 0)), makeLocalTime(2026, 4, 1, 9, 0));
}

TEST_F(NotificationsTest, CreationCancelsEarlierRemindersAndClearsTheBadge) {
  NotificationFileBackend earlier;
  earlier.initialize();
  earlier.schedule({100, "t", "m", 100, 1});
  earlier.setBadgeNumber(4);
  // Proves the old reminder is really on file, or the empty set found later would show nothing.
  ASSERT_EQ(stored().size(), 1u);

  makeWorldWithRoot();
  ASSERT_NE(manager(), nullptr);
  EXPECT_TRUE(logs.contains("- - - - - - - - - NotificationsManager awake done"));
  // Starts at a value no cleared badge has, so the 0 must come from the file.
  int badge = -1;
  EXPECT_TRUE(stored(&badge).empty());
  EXPECT_EQ(badge, 0);
}

TEST_F(NotificationsTest, LeavingSchedulesTheSetMovedIntoTheDay) {
  struct Case {
    int hour, minute;
    std::vector<Due> expected;
  };
  // The next-level reminder is due 12 hours after leaving, before the move. From 10:00 that is
  // 22:00, moved to 9:00, hence 23 hours; from 22:30 it is 10:30, which stays. The week reminder
  // from 22:30 waits 10.5 hours more, until 9:00. These sums hold only where local clocks don't
  // change in the span.
  const Case cases[] = {
      {10, 0, {{100, 23 * kHour, 1}, {201, 7 * kDay, 2}, {202, 14 * kDay, 3}, {203, 30 * kDay, 4}}},
      {20, 0, {{100, 13 * kHour, 1}, {201, 7 * kDay, 2}, {202, 14 * kDay, 3}, {203, 30 * kDay, 4}}},
      {22, 30,
       {{100, 12 * kHour, 1},
        {201, 7 * kDay + 10 * kHour + 1800, 2},
        {202, 14 * kDay + 10 * kHour + 1800, 3},
        {203, 30 * kDay + 10 * kHour + 1800, 4}}},
      {2, 0,
       {{100, 12 * kHour, 1}, {201, 7 * kDay + 7 * kHour, 2}, {202, 14 * kDay + 7 * kHour, 3},
        {203, 30 * kDay + 7 * kHour, 4}}},
  };
  // Levels count from zero, so five stars make index 5 the next level.
  starFirst(5);
  auto& tw = makeWorldWithRoot();
  for (const Case& c : cases) {
    pinClock(makeLocalTime(2026, 3, 10, c.hour, c.minute));
    // All cases share one world, so each pause must also clear the previous case's set.
    tw->raiseAppPause(true);
    EXPECT_EQ(stored(), c.expected) << c.hour << ":" << c.minute;
  }
  // Titles and texts: the next level's own, then the interface texts.
  auto pending = NotificationFileBackend::readFile();
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(pending.size(), 4u);
  const auto* level = LEVELS::GetLevel(GameType::MAIN, 5);
  EXPECT_EQ(pending[0].title, level->txt_title.getString().value_or(""));
  EXPECT_EQ(pending[0].text, level->txt_intro.getString().value_or(""));
  EXPECT_EQ(pending[1].title, game::RecordLocalization::getStringLoc("push-day3-title").getString().value_or(""));
  EXPECT_EQ(pending[3].text, game::RecordLocalization::getStringLoc("push-day14-message").getString().value_or(""));
  EXPECT_TRUE(logs.contains("***** PushNotification: {id=100, priority=10, date=2026-03-10 14:00:00"));
}

TEST_F(NotificationsTest, PauseAndQuitScheduleButResumeKeepsTheSet) {
  auto& tw = makeWorldWithRoot();
  tw->raiseAppPause(true);
  tw->raiseAppPause(true);
  EXPECT_EQ(stored().size(), 4u);  // pausing twice leaves one set
  EXPECT_TRUE(logs.contains("APPLICATION PAUSED"));

  // Empties the file first, so a resume that scheduled anything would show.
  reminders->cancelAll();
  tw->raiseAppPause(false);
  EXPECT_TRUE(logs.contains("APPLICATION RESUME AFTER PAUSED"));
  EXPECT_TRUE(stored().empty());

  tw->raiseAppQuit();
  EXPECT_EQ(stored().size(), 4u);
}

TEST_F(NotificationsTest, ProgressDecidesWhichRemindersAreSent) {
  auto& tw = makeWorldWithRoot();
  // Only the last main-line level without a star: the next-level reminder alone.
  const int count = LEVELS::GetLevelsCount(GameType::MAIN);
  // The 23 hours expected below fit a fixture clock standing at 10:00.
  starFirst(count - 1);
  tw->raiseAppPause(true);
  EXPECT_EQ(stored(), (std::vector<Due>{{100, 23 * kHour, 1}}));
  // Every level has a star: nothing pending, badge cleared.
  reminders->setBadgeNumber(5);
  starFirst(count);
  tw->raiseAppPause(true);
  int badge = -1;
  EXPECT_TRUE(stored(&badge).empty());
  EXPECT_EQ(badge, 0);
}

TEST_F(NotificationsTest, RemindersNotInTheFutureAreSkippedAndBadgesCountTheRest) {
  makeWorldWithRoot();
  game::NotificationData past;
  past.id = 1;
  past.date = now - std::chrono::seconds(1);
  game::NotificationData exact;
  exact.id = 2;
  exact.date = now;
  game::NotificationData later;
  later.id = 3;
  later.date = now + std::chrono::minutes(5);
  // A reminder due exactly now is dropped like a past one. The survivor gets badge 1, not 3, since
  // skipped entries don't count.
  manager()->Push({past, exact, later});
  EXPECT_EQ(stored(), (std::vector<Due>{{3, 300, 1}}));
}

TEST_F(NotificationsTest, ServiceThatDidNotStartOnlyLogs) {
  // Must be set before the world is built, as the manager starts the service while it awakes.
  reminders->refuseInit = true;
  auto& tw = makeWorldWithRoot();
  tw->raiseAppPause(true);
  // Each of the four reminders is still logged, and each then reports the refusal.
  EXPECT_EQ(logs.count("***** PushNotification: "), 4);
  EXPECT_EQ(logs.count("PushNotification is not initialized"), 4);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "notifications.json"));
}

}  // namespace
