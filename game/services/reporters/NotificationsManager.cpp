/*
 * Builds the local reminders that call the player back and hands them to the device's notification
 * service. Creation starts the service and clears old reminders; each pause or quit runs
 * PushNotifications, which collects the next-level and long-term reminders and passes them to
 * Push. Push cancels the previous set before scheduling the new one, so repeated pauses do not
 * pile up. Due times go through CorrectTime first, which keeps them inside the daytime windows.
 */
#include "game/services/reporters/NotificationsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/LEVELS.h"
#include "game/data/RecordLocalization.h"

ENGINE_COMPONENT_NAMED(game::NotificationsManager, engine::Component, "NotificationsManager") {}

namespace game {

using engine::device::LocalTime;

std::vector<NotificationsManager::DayTime> NotificationsManager::daytimes_to_call = {{9.0f, 21.0f}};

namespace {

// Minutes of the day of a time written as hours with the minutes in the first two decimals.
int minutesOfDay(float hoursAndMinutes) {
  const double hours = std::floor(hoursAndMinutes);
  // A small bias so that 9.3 (stored as 9.29999...) still reads 30 minutes.
  const double minutes = std::floor((hoursAndMinutes - hours) * 100.0 + 1e-3);
  return static_cast<int>(hours) * 60 + static_cast<int>(minutes);
}

// A text that is missing becomes an empty string, so the reminder is still built.
std::string textOf(const StringLocalized& s) { return s.getString().value_or(""); }

std::string interfaceText(const std::string& key) { return textOf(RecordLocalization::getStringLoc(key)); }

}  // namespace

int NotificationData::seconds() const {
  // The clock is read on every call, so the result shrinks as time passes.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(date - engine::device::localNow()).count());
}

std::string NotificationData::ToString() const {
  return "{id=" + std::to_string(id) + ", priority=" + std::to_string(priority) +
         ", date=" + engine::device::formatLocalTime(date) + ", title=" + title + ", message=" + message + "}";
}

void NotificationsManager::OnCreated() {
  engine::log::info("- - - - - - - - - NotificationsManager awake");
  engine::device::notificationBackend().initialize();
  // Has to follow initialize, because Clear does nothing while the service is not initialized.
  Clear();
  engine::log::info("- - - - - - - - - NotificationsManager awake done");
}

void NotificationsManager::OnAppPause(bool isPausedNow) {
  if (isPausedNow) {
    engine::log::info("APPLICATION PAUSED");
    PushNotifications();
  } else {
    // Resuming leaves the pending reminders alone; the next pause or quit replaces them.
    engine::log::info("APPLICATION RESUME AFTER PAUSED");
  }
}

// A quit that follows a pause is harmless to the set, as Push cancels the earlier reminders first.
void NotificationsManager::OnAppQuit() { PushNotifications(); }

void NotificationsManager::Clear() {
  auto& service = engine::device::notificationBackend();
  if (!service.initialized()) return;
  service.cancelAll();
  service.setBadgeNumber(0);
}

void NotificationsManager::PushNotifications() {
  std::vector<NotificationData> list = NextLevelNotification(10);
  const int k = LEVELS::GetLastLevelIndex(GameType::MAIN);
  // With 30 main levels, index 28 still gets the long-term reminders, while 29, the last one, gets
  // only the next-level reminder. A negative index passes this test, but both builders then return
  // an empty list and Push merely clears.
  if (k < LEVELS::GetLevelsCount(GameType::MAIN) - 1) {
    auto daily = DailyNotifications(1);
    list.insert(list.end(), daily.begin(), daily.end());
  }
  Push(list);
}

std::vector<NotificationData> NotificationsManager::NextLevelNotification(int priority) {
  const int k = LEVELS::GetLastLevelIndex(GameType::MAIN);
  if (k < 0) return {};
  const RecordLevel* level = LEVELS::GetLevel(GameType::MAIN, k);
  if (!level) return {};
  NotificationData n;
  n.title = textOf(level->txt_title);
  n.message = textOf(level->txt_intro);
  // A pause at 20:00 gives 08:00, which moves to 09:00 the same morning; a pause at 10:00 gives
  // 22:00, which moves to 09:00 the next day.
  n.date = CorrectTime(engine::device::localNow() + std::chrono::hours(12));
  n.id = kNextLevelId;
  n.priority = priority;
  return {n};
}

std::vector<NotificationData> NotificationsManager::DailyNotifications(int priority) {
  if (LEVELS::GetLastLevelIndex(GameType::MAIN) < 0) return {};
  struct Row {
    int id;
    const char* title;
    const char* message;
    int days;
  };
  // The last column alone sets the delay in days; the numbers inside the text keys play no part in
  // it.
  static const Row rows[] = {
      {201, "push-day3-title", "push-day3-message", 7},
      {202, "push-day7-title", "push-day7-message", 14},
      {203, "push-day14-title", "push-day14-message", 30},
  };
  std::vector<NotificationData> out;
  for (const Row& r : rows) {
    NotificationData n;
    n.id = r.id;
    n.priority = priority;
    n.title = interfaceText(r.title);
    n.message = interfaceText(r.message);
    n.date = CorrectTime(engine::device::localNow() + std::chrono::days(r.days));
    out.push_back(std::move(n));
  }
  return out;
}

void NotificationsManager::Push(const std::vector<NotificationData>& list) {
  Clear();
  int number = 1;
  for (const NotificationData& n : list) {
    // A reminder already due is skipped without using up a badge number, so the scheduled ones
    // count 1, 2, 3 without gaps.
    if (n.seconds() <= 0) continue;
    Schedule(n, number);
    ++number;
  }
}

void NotificationsManager::Schedule(const NotificationData& notification, int number) {
  engine::log::info("***** PushNotification: " + notification.ToString());
  auto& service = engine::device::notificationBackend();
  if (!service.initialized()) {
    engine::log::warning("PushNotification is not initialized");
    return;
  }
  engine::device::ScheduledNotification s;
  s.delay = notification.seconds();
  s.title = notification.title;
  s.text = notification.message;
  s.id = notification.id;
  // The badge grows with each reminder: the next-level one carries 1 and the three later ones 2 to
  // 4 when all are scheduled.
  s.badge = number;
  service.schedule(s);
}

LocalTime NotificationsManager::CorrectTime(LocalTime date) {
  using namespace std::chrono;
  const auto day = floor<days>(date);
  const auto timeOfDay = duration_cast<minutes>(date - day);
  const int m = static_cast<int>(timeOfDay.count());
  // The first window that ends after the time decides, so the windows must be listed in rising
  // order and must not overlap.
  for (const DayTime& w : daytimes_to_call) {
    const int e = minutesOfDay(w.timeTo);
    // The end is exclusive: with the window 9:00 to 21:00, 20:59 stays as it is, but 21:00 (1260
    // minutes) already counts as past.
    if (e <= m) continue;
    const int s = minutesOfDay(w.timeFrom);
    // 08:15 is minute 495, before the start at 540, so it becomes 09:00 of the same day.
    if (m < s) return LocalTime{day} + minutes(s);
    return date;
  }
  // Without windows no time is moved, and front() below needs at least one entry. The 23 hours, 59
  // minutes and 60 seconds there add up to one full day, so 21:40 becomes 09:00 tomorrow.
  if (daytimes_to_call.empty()) return date;
  // Past every window: the next day at the start of the first one.
  return LocalTime{day} + hours(23) + minutes(59) + minutes(minutesOfDay(daytimes_to_call.front().timeFrom)) +
         seconds(60);
}

}  // namespace game
