#pragma once
// Local reminders that invite the player back: one about the next level to
// play, and three a week, two weeks and a month later. Added to the root
// object when the root wakes; it cancels every pending reminder and clears the
// badge at creation, and schedules a fresh set whenever the app is paused or
// quits. Due times are moved into the daytime window (9:00 to 21:00).
// Time of day comes from engine::device::localNow() (tests pin it).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/device/NotificationBackend.h"

namespace game {

struct NotificationData {
  int id = 0;
  int priority = 0;  // logged only
  engine::device::LocalTime date{};
  std::string title;
  std::string message;

  // Seconds from now (localNow) to date, cut toward zero; negative when past.
  int seconds() const;
  // "{id=.., priority=.., date=.., title=.., message=..}"
  std::string ToString() const;
};

class NotificationsManager : public engine::Component {
 public:
  // A window of the day; hours with the minutes in the first two decimals (9.3 is 9:30).
  struct DayTime {
    float timeFrom = 0;
    float timeTo = 0;
  };
  // One window, 9:00 to 21:00.
  static std::vector<DayTime> daytimes_to_call;

  static constexpr int kNextLevelId = 100;

  void OnCreated() override;
  void OnAppPause(bool isPausedNow) override;
  void OnAppQuit() override;

  // Cancels every pending reminder and sets the badge to 0 (when the service runs).
  void Clear();
  void PushNotifications();
  std::vector<NotificationData> NextLevelNotification(int priority);
  std::vector<NotificationData> DailyNotifications(int priority);
  void Push(const std::vector<NotificationData>& list);
  void Schedule(const NotificationData& notification, int number);

  // Moves a due time into the daytime windows.
  static engine::device::LocalTime CorrectTime(engine::device::LocalTime date);
};

}  // namespace game
