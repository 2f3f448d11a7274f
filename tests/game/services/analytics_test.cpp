/*
 * Checks which analytics events the game sends, in what order and at what moment, by comparing
 * them as "name field value" texts. Level reports and SendEvent reach the back-end within the call
 * and need no world. BufferEvent instead fills a queue that the component on the root empties as
 * the world steps, so those tests build a world with the root first. Most tests read the in-memory
 * back-end of the base fixture, whose list grows until it is cleared; two put the file back-end in
 * its place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device/AnalyticsBackend.h"
#include "engine/io/Files.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/ROOT.h"
#include "game/services/reporters/Analytics.h"
#include "tests/game/services/ServicesTestSupport.h"

using game::ACCOUNT;
using game::Analytics;
using game::GameType;
using game::LEVELS;
using Strings = std::vector<std::string>;

namespace {

class AnalyticsTest : public services_test::ServicesTest {};

// The level n must exist, as the lookup's result is dereferenced at once. The returned reference
// points at the level's own id, not at a copy.
const std::string& mainLevel(int n) { return LEVELS::GetLevel(GameType::MAIN, n)->id; }

TEST_F(AnalyticsTest, StartFailAndAbortSendIdThenIndexInItsOwnLine) {
  const std::string side = LEVELS::GetLevel(GameType::PUZZLE, 2)->id;
  Analytics::LevelStart(mainLevel(4));
  Analytics::LevelFailed(side);
  Analytics::LevelAbort("no-such-level");
  Analytics::LevelStart("");  // a screen with no current level
  // Each call gives two events, the id before the index. The puzzle level reports 2, its place
  // among the puzzle levels, and an id that belongs to no level reports -1.
  EXPECT_EQ(sent(), (Strings{"StartLevel id " + mainLevel(4), "StartLevel index 4",
                             "StartFailed id " + side, "StartFailed index 2",
                             "StartAbort id no-such-level", "StartAbort index -1",
                             "StartLevel id ", "StartLevel index -1"}));
}

TEST_F(AnalyticsTest, ReportedTimeIsRoundedToFiveWithHalvesToEven) {
  struct Case {
    float time;
    // The time is divided by five, rounded and multiplied back: 12.5 gives 2.5, which goes to the
    // even 2 and so 10, while 17.5 gives 3.5, then 4 and 20. 7.4 gives 1.48 and so 5.
    int reported;
  } cases[] = {{12.5f, 10}, {17.5f, 20}, {2.4f, 0}, {7.4f, 5}, {7.5f, 10}, {30.0f, 30}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(Analytics::RoundedTime(c.time), c.reported) << c.time;
}

TEST_F(AnalyticsTest, FirstPassIsSentOnlyWhileTheLevelHasNoStar) {
  const std::string id = mainLevel(0);
  Analytics::LevelComplete(id, 2, 12.5f);
  EXPECT_EQ(sent(), (Strings{"LevelComplete id " + id, "LevelComplete index 0", id + " stars 2", id + " time 10",
                             "First-Pass id " + id, "First-Pass index 0", "First-Pass time 10"}));

  // LevelComplete only reports and does not store the stars, so the test records them itself. With
  // two stars in the account, the next win sends the four completion events without the three of a
  // first pass.
  ACCOUNT::AddResults(id, 2);
  analytics->events.clear();
  Analytics::LevelComplete(id, 3, 17.5f);
  EXPECT_EQ(sent(), (Strings{"LevelComplete id " + id, "LevelComplete index 0", id + " stars 3", id + " time 20"}));

  // A win with no star leaves the level without one: the next win is a first pass again.
  const std::string other = mainLevel(1);
  ACCOUNT::AddResults(other, 0);
  analytics->events.clear();
  Analytics::LevelComplete(other, 1, 40);
  EXPECT_EQ(analytics->events.size(), 7u);
}

TEST_F(AnalyticsTest, TitleScreenStartReportsTheStartPseudoLevel) {
  // "start" is not in the level table, hence index -1, and it has no star in the account, so it
  // counts as a first pass.
  Analytics::LevelComplete("start", 1, 0);
  EXPECT_EQ(sent(), (Strings{"LevelComplete id start", "LevelComplete index -1", "start stars 1", "start time 0",
                             "First-Pass id start", "First-Pass index -1", "First-Pass time 0"}));
}

TEST_F(AnalyticsTest, FailingBackendIsCaughtLoggedAndNotRetried) {
  analytics->failWith("service down");
  EXPECT_NO_THROW(Analytics::LevelFailed(mainLevel(3)));
  EXPECT_TRUE(logs.contains("exception catched: service down"));
  EXPECT_TRUE(logs.contains("StartFailed | id | " + mainLevel(3)));
  EXPECT_TRUE(logs.contains("StartFailed | index | 3"));
  // Two events fail, and each logs the exception and its own content, which makes four errors. The
  // index event is still tried after the id event has failed.
  EXPECT_EQ(logs.count(engine::log::Level::Error), 4);

  analytics->failWith("");
  Analytics::SendEvent("after", "x");
  // Only the new event is there once the back-end works again; the two that failed were not kept.
  // An event sent without a field name gets the field "value".
  EXPECT_EQ(sent(), Strings{"after value x"});
}

TEST_F(AnalyticsTest, FileBackendWritesTheEventsToTheDataFolder) {
  // With no back-end set, events go to the file back-end, which writes into the test's own data
  // folder.
  engine::device::setAnalyticsBackend(nullptr);
  Analytics::LevelStart(mainLevel(2));
  std::vector<engine::device::AnalyticsEvent> expected = {{"StartLevel", "id", mainLevel(2)},
                                                          {"StartLevel", "index", "2"}};
  EXPECT_EQ(engine::device::AnalyticsFileBackend::readLog(), expected);
  EXPECT_TRUE(engine::io::readFile(dir.path() / "analytics.log"));
}

TEST_F(AnalyticsTest, AReadOnlyDataFolderIsToldOnceAndTheEventsAreDropped) {
  engine::device::setAnalyticsBackend(nullptr);
  // The superuser writes into a read-only folder: a folder in the log's place stands in for the lock.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The probe can only be written where the permissions do not hold. A directory cannot be opened
  // as a log file, so writing fails there too.
  if (engine::io::writeFile(dir.path() / "probe", "x")) std::filesystem::create_directories(dir.path() / "analytics.log");
  EXPECT_NO_THROW({
    Analytics::LevelStart(mainLevel(2));
    Analytics::SendEvent("age", "5");
    Analytics::LevelFailed(mainLevel(3));
  });
  // Entries can be removed from a folder only with write permission on it, so this is restored
  // before the clean-up.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  // Five events were dropped, two for each level call and one for the age, yet there is one log
  // entry.
  EXPECT_EQ(logs.entries().size(), 1u) << logs.all();
  EXPECT_TRUE(logs.contains("cannot be written; events are dropped")) << logs.all();
  EXPECT_FALSE(logs.contains("exception catched"));
}

TEST_F(AnalyticsTest, InitPutsOneComponentOnTheRootAndItIsGoneWithItsWorld) {
  makeWorldWithRoot();
  ASSERT_TRUE(Analytics::Instance);
  EXPECT_EQ(&Analytics::Instance->object(), &game::ROOT::Instance->object());
  Analytics* first = Analytics::Instance.get();
  // Building the root has already run the first Init; a second must keep the same component and
  // not repeat the dependency check.
  Analytics::Init();
  EXPECT_EQ(Analytics::Instance.get(), first);
  EXPECT_EQ(game::ROOT::Instance->object().getComponents<Analytics>().size(), 1u);
  EXPECT_EQ(analytics->touches, 1);  // the check reported the back-end available

  // Instance must not outlive the component: it turns empty when the world is destroyed, so
  // callers can test it.
  world.reset();
  EXPECT_FALSE(Analytics::Instance);
}

TEST_F(AnalyticsTest, FailedDependencyCheckOnlyLogs) {
  analytics->failCheckWith("resolver missing");
  makeWorldWithRoot();
  EXPECT_TRUE(logs.contains("resolver missing"));
  // The failed check keeps the back-end from being touched, but sending does not depend on it.
  EXPECT_EQ(analytics->touches, 0);
  Analytics::SendEvent("still", "sent");
  EXPECT_EQ(sent(), Strings{"still value sent"});
}

// Game time at which each event reached the back-end, stepping the world.
std::vector<double> arrivalTimes(testing_support::TestWorld& tw,
                                 const std::shared_ptr<engine::device::MemoryAnalyticsBackend>& backend,
                                 size_t count, double limit) {
  // An event is stamped with the time after the step that sent it, so times are exact to one step.
  // The time limit can end the loop early, so callers check the size before indexing.
  std::vector<double> times;
  while (times.size() < count && tw->time() < limit) {
    tw.step();
    while (times.size() < backend->events.size()) times.push_back(tw->time());
  }
  return times;
}

TEST_F(AnalyticsTest, ChangedAgeIsBufferedAndEventsLeaveMoreThanFiveSecondsApart) {
  // The age must change before the root is built: its event is queued then, ahead of "extra".
  ACCOUNT::Age(7);
  ASSERT_TRUE(ACCOUNT::ageChanged);
  auto& tw = makeWorldWithRoot();
  Analytics::BufferEvent("extra", "x", "1");
  EXPECT_TRUE(analytics->events.empty());

  const double start = tw->time();
  auto times = arrivalTimes(tw, analytics, 2, 20);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(sent(), (Strings{"age value 7", "extra x 1"}));
  const double step = testing_support::TestWorld::kStep;
  EXPECT_GT(times[0] - start, 5.0);
  EXPECT_LT(times[0] - start, 5.0 + 3 * step);
  EXPECT_GT(times[1] - times[0], 5.0);
  EXPECT_LT(times[1] - times[0], 5.0 + 2 * step);
  // Once the queue has run empty, the list is dropped and the send time goes back to -1, its idle
  // value.
  EXPECT_FALSE(Analytics::Instance->bufferEventList);
  EXPECT_EQ(Analytics::Instance->lastSendTime, -1);
}

TEST_F(AnalyticsTest, SameAgeSendsNothing) {
  ACCOUNT::Age(ACCOUNT::Age());
  auto& tw = makeWorldWithRoot();
  // Seven seconds is longer than the wait before a first send, so a queued age event would have
  // shown up.
  tw.run(7);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(AnalyticsTest, CloseAndRemovalFlushTheQueueAtOnce) {
  auto& tw = makeWorldWithRoot();
  Analytics::BufferEvent("age", "5");
  Analytics::BufferEvent("b", "f", "v");
  tw.step(10);
  EXPECT_TRUE(analytics->events.empty());
  // Close sends the whole queue without the five-second gaps and leaves the component in place, so
  // events can be buffered again below.
  Analytics::Close();
  EXPECT_EQ(sent(), (Strings{"age value 5", "b f v"}));
  tw.run(12);
  EXPECT_EQ(analytics->events.size(), 2u);  // nothing left to send twice

  analytics->events.clear();
  Analytics::BufferEvent("late", "1");
  // Destroying the root object must flush as well, without a call to Close, or events still
  // waiting would be lost.
  tw->destroy(&Analytics::Instance->object());
  EXPECT_EQ(sent(), Strings{"late value 1"});
  EXPECT_FALSE(Analytics::Instance);
  Analytics::Close();  // no component: nothing happens
}

}  // namespace
