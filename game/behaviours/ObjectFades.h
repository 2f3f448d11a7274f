#pragma once
// Touchable components that change their object's transparency over time:
// - ObjectBlink blinks blinkCount times in blinkTime seconds (a character that was hit).
// - ObjectFade pulses the alpha along a sine curve computed every frame.
// - ObjectFadeTween fades between two limits with value animations.
// - ObjectHideUnhide disappears and comes back at random intervals, fading
//   and sliding by hideVector in its parent's space.
#include <string>

#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectBlink : public TouchObject {
 public:
  std::string messageToStart;
  float blinkTime = 1;
  int blinkCount = 3;
  float alphaMin = 0;
  bool loop = false;
  bool ignoreTap = false;
  bool started = false;
  int count = 0;
  float alphaMax = -1;  // taken from the object before the first frame

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;

  void StartBlink();
  // The completion of each fade step.
  void onFadeComplete();

 private:
  void fadeStep(float target);
  void fadeTree(engine::Object* o, float target, double time, bool& completionGiven);
};

class ObjectFade : public TouchObject {
 public:
  bool startOnAwake = false;
  bool loop = false;
  bool fadeChilds = true;
  float fadeTime = 1;
  std::string messageToStart;
  std::string messageFadeFinish;
  std::string messageRiseFinish;
  float alphaMin = 0;
  float alphaMax = 1;
  bool fadeUpFirst = false;
  bool oneWay = false;
  bool blockTapAction = false;
  bool randomStartPhase = false;
  float minColliderAplpha = 0;
  float alpha = 0;
  double startPhaseTime = -1;
  bool stop = false;
  bool started = false;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;

  void Go();
  double dT() const { return oneWay ? fadeTime : 2.0 * fadeTime; }
  void setAlpha(float a);

 private:
  void applyAlpha(engine::Object* o, float a, bool deep);
};

class ObjectFadeTween : public TouchObject {
 public:
  bool startOnAwake = false;
  bool loop = false;
  int fadeCountMax = 1;
  float fadeTime = 1;
  std::string messageToStart;
  std::string messageToStop;
  float alphaMin = 0;
  float alphaMax = 1;
  bool fadeUpFirst = false;
  bool oneWay = false;
  bool disableColliderOnTransparent = false;
  bool started = false;
  float currAlpha = -1;
  bool isBack = false;
  int fadeCount = 0;
  double lastCompleteTime = -1;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;

  void StartFade();
  void stopFade();
  float getAlpha() const;
  // The completion of a fade; `serial` tells the fades apart, so the
  // completions of one fade on several renderers count once.
  void fadeComplete(int serial);

 private:
  void startFadeStep();
  void fadeTree(engine::Object* o, float target);
  int serial_ = 0;
  int handledSerial_ = 0;
};

class ObjectHideUnhide : public TouchObject {
 public:
  bool startOnAwake = false;
  std::string messageToStart;
  float visibleTimeMin = 1;
  float visibleTimeMax = 3;
  float invisibleTimeMin = 3;
  float invisibleTimeMax = 5;
  float fadeTime = 0.5f;
  engine::Vec3 hideVector{};
  bool hideFirst = true;
  double nextVisibleTime = -1;
  double nextInvisibleTime = -1;
  float alphaMax = 1;
  bool stopped = true;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override { Stop(); }
  void Update_This() override;

  void Play();
  void Stop();
  void makeVisible() { makeVisible(fadeTime); }
  void makeInvisible() { makeInvisible(fadeTime); }
  void makeVisible(float dt);
  void makeInvisible(float dt);
  void makeVisibleComplete();
  void makeInvisibleComplete();
  double getNextVisibleTime();
  double getNextInvisibleTime();

 private:
  void setCollider(bool on);
};

}  // namespace game
