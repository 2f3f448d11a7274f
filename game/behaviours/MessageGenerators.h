#pragma once
// Message wiring for scene designers: components that send string messages
// upward (ObjBase::SendMessage) on taps, timers, collected messages, object
// positions or sound ends, and react to the broadcast messages named in their
// settings. An empty message name sends nothing and never matches.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

// Waits until every listed message has arrived (a name listed k times k times).
class ObjectMessageCollector : public ObjBase {
 public:
  std::string onCompleteMessage;
  std::function<void()> onCompleteAction;
  std::vector<std::string> messagesToCollect;
  bool resetOnFinish = false;

  // The messages still awaited; absent until the first reset.
  std::optional<std::vector<std::string>> messages;

  void Reset();
  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
};

// While on, sends messageToThrow again and again at random intervals.
class ObjectMessageGenerator : public TouchObject {
 public:
  std::string messageToStart;  // toggles the generator
  bool startOnAwake = false;
  std::string messageToThrow;
  float minDelay = 1;
  float maxDelay = 2;

  bool isPlaying = false;
  double lastTime = 0;
  float randomDelta = 0;

  void activate();
  void OnCreated() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;
};

// Sends the messages of a list one at a time, in order or at random.
class ObjectMessageSetGenerator : public TouchObject {
 public:
  std::vector<std::string> messagesToThrow;
  bool randomize = false;
  bool throwOnTap = false;
  std::string messageToStart;
  bool startOnAwake = false;
  float minDT = 1;
  float maxDT = 2;

  int currN = 0;
  double lastThrowTime = -1;
  float DT = -1;

  void generateDT();
  void ThrowMessage();
  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;
};

// After its start message, sends the messages of a list at set times.
class ObjectMessageOnTimeGenerator : public ObjBase {
 public:
  std::string messageToStart;
  std::vector<std::string> messageList;
  std::vector<float> timeList;
  std::string onStopMessage;

  double startTime = -1;
  int currN = 0;

  // Starts the sequence at once, also while it runs.
  void Go();
  bool isRunning() const { return startTime >= 0; }
  void OnFirstFrame() override;
  void OnFrame() override;
  void CatchMessage(const std::string& message) override;

 private:
  size_t commonSize() const { return std::min(messageList.size(), timeList.size()); }
  bool checked_ = false;
};

// Each tap sends the next message of a list; after the last one the object
// takes no more touches.
class ObjectMessageSender : public TouchObject {
 public:
  std::vector<std::string> onTapMessageSet;
  int count = 0;

  bool isSpent() const { return count > static_cast<int>(onTapMessageSet.size()) && !onTapMessageSet.empty(); }
  void OnCreated() override;
  void OnFirstFrame() override;
  void onTapAction() override;
};

// Sends a message when named objects all stand exactly at set local
// positions, and another when that ends.
class ObjectMessageOnPosition : public ObjBase {
 public:
  std::vector<std::string> objNames;
  std::vector<engine::Vec3> positions;
  std::string onEnterMessage;
  std::string onExitMessage;

  std::vector<engine::Handle<engine::Object>> objs;
  bool enterComplete = false;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool missing_ = false;      // a name found nothing at the start: never sends
  bool warnedGone_ = false;
};

// Plays a random clip of a list once or repeatedly with pauses, sends a
// message per clip and one at the end, starts and stops on messages.
class ObjectSoundPlayer : public TouchObject {
 public:
  static constexpr double kFadeTime = 1;

  std::vector<std::string> onAudioMessages;
  std::string onFinishMessage;
  std::vector<engine::SoundRef> audioActions;
  bool startOnAwake = false;
  std::string messageToStart;
  std::string messageToStop;
  bool loop = false;
  float pauseMin = 0;
  float pauseMax = 1;

  double nextPlayTime = -1;
  std::unique_ptr<Randomizer> randomizer;
  bool stoped = true;

  void startAudio();
  void stopAudio();
  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void Update_This() override;
};

}  // namespace game
