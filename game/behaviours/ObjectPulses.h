#pragma once
// Touchable components that animate their object's scale, rotation or
// position when tapped, when a broadcast names them, or from the first frame:
// ObjectScaleXY (cosine pulses), ObjectScaleTo (scale by factors),
// ObjectScaleUpDown (steady grow and shrink between two scales), ObjectShaker
// (rocking about z), ObjectOscillator (jiggling position) and ObjectRotate
// (whole turns). A zero time ends a run at once; a zero count swings nothing.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectScaleXY : public TouchObject {
 public:
  std::string startMessage;
  float scaleX = 1.5f;
  float scaleY = 1.5f;
  float scaleTime = 1;
  int number = 1;
  bool startFromAwake = false;
  bool loop = false;
  bool half = false;
  engine::Vec3 startScale{};
  double startTime = -1;
  bool onScale = false;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;
};

class ObjectScaleTo : public TouchObject {
 public:
  std::string messageToStart;
  engine::Vec3 scaleTo{1, 1, 1};
  float scaleTime = 1;

  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
};

class ObjectScaleUpDown : public TouchObject {
 public:
  engine::SoundRef audioScaleUp;
  engine::SoundRef audioScaleDown;
  engine::Vec2 scaleMin{0, 0};
  engine::Vec2 scaleMax{1, 1};
  float scaleTime = 1;
  bool startFromMin = false;
  std::string messageScaleUp;
  std::string messageScaleDown;
  int dir = 0;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;
};

class ObjectShaker : public TouchObject {
 public:
  std::string messageToStart;
  std::string messageToStop;
  float angleMax = 45;
  float shakeTime = 1;
  float shakeNum = 1;
  float dir = 0;
  bool startOnAwake = false;
  bool loop = false;
  bool linear = false;
  bool half = false;
  bool isON = false;
  double startTime = 0;
  engine::Quat startRotation{};
  float dirSign = 1;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override { activate(); }
  void Update_This() override;

  void activate();
  void stopShake();
  // The angle in degrees t seconds into a run.
  float angleAt(double t) const;
};

class ObjectOscillator : public TouchObject {
 public:
  std::string messageToStart;
  std::string messageOnFinish;
  float maxDX = 20;
  float maxDY = 20;
  float actionTime = 1;
  float oscillNum = 3;
  float dir = 0;
  bool startOnAwake = false;
  bool loop = false;
  bool half = false;
  bool isON = false;
  double startTime = 0;
  engine::Vec3 startPosition{};
  float dirSignX = 1;
  float dirSignY = 1;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override { activate(); }
  void Update_This() override;

  void activate();
  void Stop();
};

class ObjectRotate : public TouchObject {
 public:
  bool startOnAwake = false;
  std::string messageToStart;
  float rotationTime = 1;
  float rotationNumber = 1;
  bool loop = false;
  bool linear = false;
  int dir = 1;
  double startTime = -1;
  bool activated = false;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override { activate(); }

  void activate();
  void onComplete();
};

}  // namespace game
