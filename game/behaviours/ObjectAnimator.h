#pragma once
// Animators over a clip or an alpha:
// - ObjectAnimator drives the current clip of the object's clip animation
//   forward, backward, back and forth, a number of times or looped, and
//   reports its loops and its finish (actions, then the upward message).
// - ObjectAnimatorClass is the common play/stop/pause/speed interface of
//   animators; ObjectAnimatorFade is its alpha-fading member.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "game/framework/touch/TouchObject.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ObjectAnimator : public TouchObject {
 public:
  // Settings.
  std::string onFinishMessage;
  std::string onLoopMessage;
  std::string messageToStart;    // acts as a tap
  std::string messageToStop;     // asks the animator to finish
  std::string messageToForward;  // plays forward (as a tap)
  std::string messageToBack;     // plays backward (as a tap)
  bool playOnAwake = false;
  int playNumber = 1;            // counted runs before a non-looping animator finishes
  float delayAnimation = 0;      // least seconds from a run's start to its repeat or finish
  float speedRate = 1;
  bool isLoop = false;
  bool frontAndBack = false;
  std::function<void()> onFinishAction;
  std::function<void()> onLoopAction;
  std::function<void(int64_t)> onFinishActionId;
  std::function<void(int64_t)> onLoopActionId;

  // State.
  bool activated = false;
  int playCount = 0;
  float baseSpeed = 1;
  double lastStartTime = -1;
  int dir = 0;  // 1 forward, -1 backward, 0 none or finishing
  engine::Handle<engine::ClipAnimation> anime;

  void OnCreated() override;
  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;

  void startPlay();
  void StartPlay();  // the tap sound, then startPlay
  void stopPlay();
  void setSpeed(float speed);
  float getSpeed() const;
  float getLength() const;
  void setTime(float time);
  // Leaves the clip as it is: startPlay sets the time itself.
  void setPhase(float phase);

 private:
  void loopNotice();
  void run();  // a repeat within the same counted sequence
};

class ObjectAnimatorClass : public TouchObject {
 public:
  std::string onFinishMessage;
  std::string onLoopMessage;
  std::string messageToStart;
  bool isLoop = false;
  bool frontAndBack = false;

  void CatchMessage(const std::string& message) override;

  virtual void Play() {}
  virtual void Stop() {}
  virtual void Pause() {}
  virtual void UnPause() {}
  virtual float getLength() const { return 0; }
  virtual float getSpeed() const { return 0; }
  virtual void setSpeed(float /*speed*/) {}
};

class ObjectAnimatorFade : public ObjectAnimatorClass {
 public:
  float fadeTime = 1;
  float alphaFrom = 0;
  float alphaTo = 1;
  bool playOnAwake = false;
  float da = 0;  // the current fade rate: positive rises, negative falls
  float fadeSpeed = 1;
  bool pause = false;

  void OnFirstFrame() override;
  void onTapAction() override;
  void Update_This() override;

  void Play() override { da = fadeSpeed; }
  void Stop() override { da = 0; }
  void Pause() override { pause = true; }
  void UnPause() override { pause = false; }
  float getLength() const override { return fadeTime; }
  float getSpeed() const override { return fadeSpeed; }
  void setSpeed(float speed) override { fadeSpeed = speed; }
  void fadeUp() { da = fadeSpeed; }
  void fadeDown() { da = -fadeSpeed; }
  // The alpha of the object's own tintables (colour kept); 1 without one.
  void setAlpha(float a);
  float getAlpha() const;
};

}  // namespace game
