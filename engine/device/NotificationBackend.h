#pragma once
// Local reminder notifications. The game schedules reminders with a delay in
// seconds, a title, a text, an id and a badge number, cancels them all and
// sets the app's badge number.
//
// The desktop stand-in keeps the pending reminders and the badge number in
// "notifications.json" in the data folder, rewritten on every change:
//   {"badge": 0, "notifications": [{"delay": 43200, "title": "...", "text": "...",
//                                   "id": 100, "badge": 1}, ...]}
// Time of day comes from localNow(), which tests can pin with setLocalClock.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::device {

struct ScheduledNotification {
  long long delay = 0;  // seconds from the moment it was scheduled
  std::string title;
  std::string text;
  int id = 0;
  int badge = 0;
  bool operator==(const ScheduledNotification&) const = default;
};

class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  // Starts the service; false when it cannot run. Calling it again is harmless.
  virtual bool initialize() = 0;
  virtual bool initialized() const = 0;
  virtual void schedule(const ScheduledNotification& notification) = 0;
  virtual void cancelAll() = 0;
  virtual void setBadgeNumber(int number) = 0;
  virtual int badgeNumber() const = 0;
  virtual std::vector<ScheduledNotification> pending() const = 0;
};

// The stand-in over "notifications.json". The file is read when the service is
// initialised (a broken file is logged and counts as empty) and written after
// every change; the data folder is read at each write.
class NotificationFileBackend : public NotificationBackend {
 public:
  static constexpr const char* kFileName = "notifications.json";
  // Makes initialize() fail (tests of a service that does not start).
  bool refuseInit = false;

  bool initialize() override;
  bool initialized() const override { return initialized_; }
  void schedule(const ScheduledNotification& notification) override;
  void cancelAll() override;
  void setBadgeNumber(int number) override;
  int badgeNumber() const override { return badge_; }
  std::vector<ScheduledNotification> pending() const override { return pending_; }

  // The reminders and badge number stored in the data folder's file (empty and 0 when none).
  static std::vector<ScheduledNotification> readFile(int* badge = nullptr);

 private:
  void write() const;
  bool initialized_ = false;
  int badge_ = 0;
  std::vector<ScheduledNotification> pending_;
};

// The back-end in use (process-wide): a NotificationFileBackend until another
// is set; setting nullptr makes a fresh file back-end.
NotificationBackend& notificationBackend();
void setNotificationBackend(std::shared_ptr<NotificationBackend> backend);

// Local wall-clock time (no time zone arithmetic: adding 12 hours moves the
// clock face by 12 hours).
using LocalTime = std::chrono::local_seconds;
// Now, in local time: the system clock, or the pinned clock when one is set.
LocalTime localNow();
// Pins the clock (tests); an empty function restores the system clock.
void setLocalClock(std::function<LocalTime()> clock);
// A local time from its parts.
LocalTime makeLocalTime(int year, int month, int day, int hour, int minute, int second = 0);
// "YYYY-MM-DD HH:MM:SS".
std::string formatLocalTime(LocalTime t);

}  // namespace engine::device
