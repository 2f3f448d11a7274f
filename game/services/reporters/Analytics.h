#pragma once
// Reports level starts, wins, fails and aborts, first wins and the player's
// age to the analytics back-end (engine/device/AnalyticsBackend.h). One
// component on the root object; the shell calls the static entry points.
// Every event carries one parameter; a fact with several values is sent as
// several events of the same name.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// One queued event.
struct BufferEvent {
  std::string eventName;
  std::string field;
  std::string value;
};

class Analytics : public engine::Component {
 public:
  // Seconds a buffered event waits after the previous one (strictly more than this).
  static constexpr double kBufferInterval = 5.0;

  // The one component; null until Init (and again once its world is gone).
  static engine::Handle<Analytics> Instance;

  // Queue of buffered events, oldest first; absent while empty.
  std::optional<std::vector<game::BufferEvent>> bufferEventList;
  // Engine time from which the next buffered event waits; -1 while no wait runs.
  double lastSendTime = -1;

  // Adds the component to the root object (ROOT.Instance) when there is no live Instance.
  static void Init();
  // Hands one event to the back-end at once; a failure is caught and logged.
  static void SendEvent(const std::string& eventName, const std::string& field, const std::string& value);
  static void SendEvent(const std::string& eventName, const std::string& value);
  // Queues an event on Instance (calling Init first when there is none).
  static void BufferEvent(const std::string& eventName, const std::string& field, const std::string& value);
  static void BufferEvent(const std::string& eventName, const std::string& value);
  // Level events; an empty id stands for "no level".
  static void LevelStart(const std::string& level_id);
  static void LevelComplete(const std::string& level_id, int stars, float time);
  static void LevelFailed(const std::string& level_id);
  static void LevelAbort(const std::string& level_id);
  // Sends every buffered event at once (before the app quits).
  static void Close();

  // The time a win reports: time / 5 rounded to the nearest whole number (halves to even), times 5.
  static int RoundedTime(float time);

  // Forgets Instance (tests that start over in a new world).
  static void ResetForTests();

  void OnCreated() override;
  void OnFrame() override;
  void OnRemoved() override;

  void AddBufferEvent(const game::BufferEvent& e);
  void SendBufferEvents();
};

}  // namespace game
