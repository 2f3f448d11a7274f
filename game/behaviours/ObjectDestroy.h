#pragma once
// Lifetime components: each removes its own object (children first, at once)
// when something has happened: a touch, tap or finger movement
// (ObjectDestroyOn), a tap after an optional fly-off, fade or delay
// (ObjectDestroyOnTap), the end of its animations and sound
// (ObjectDestroyOnFinish), a message (ObjectDestroyOnMessage) or, on Android,
// the start of the scene (ObjectDestroyOnOS).
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class AnimatedSprite;

class ObjectDestroyOn : public TouchObject {
 public:
  static constexpr double kLongPress = 0.5;

  bool destroyOnTouch = false;
  bool destroyOnTap = false;
  engine::Vec2 destroyOnFingerMove{};  // a length above zero: a finger moved this far removes it
  bool anyPlace = false;

  bool toKill = false;
  double lastTouchTime = -1;
  engine::Vec2 lastTouchPlace = NULL_VECTOR2;

  void onTouchAction() override;
  void onTapAction() override;
  void Update_This() override;
};

class ObjectDestroyOnTap : public TouchObject {
 public:
  bool destroyOnTouch = false;
  engine::Vec3 outFly{};
  float fadeTo = 1;
  float delayKill = 0;

  bool toKill = false;

  void PrepareToKill();
  void ToKill() { toKill = true; }
  void onTouchAction() override;
  void onTapAction() override;
  void Update_This() override;

 private:
  bool preparing_ = false;
};

class ObjectDestroyOnFinish : public ObjBase {
 public:
  bool started = false;
  engine::Handle<AnimatedSprite> anime;

  bool isSomethingPlaying() const;
  void OnFirstFrame() override;
  void OnFrame() override;
};

class ObjectDestroyOnMessage : public ObjBase {
 public:
  std::string messageToDestroy;
  bool killThis = false;

  void CatchMessage(const std::string& message) override;
  void OnFrame() override;
};

class ObjectDestroyOnOS : public ObjBase {
 public:
  bool oniOS = false;
  bool onAndroid = false;

  void OnFirstFrame() override;
};

}  // namespace game
