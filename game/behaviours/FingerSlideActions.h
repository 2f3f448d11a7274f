#pragma once
// Small components that react to the finger moving across the screen:
// - ObjectFollowFinger: follows the finger, glides home (1 s) when it lifts.
// - ObjectDoor: opens (scales to scaleTo, collider off) when swiped in its direction.
// - ObjectOnSlideAction: fires once the finger has moved slideSize from where it went down.
// - ObjectOnSlideMessage: sends a message after a slide of toActionLength in a direction.
// - HelperMove: a hint picture that fades away once the gesture it shows is made.
// All but the door react to a finger anywhere on the screen; they read the
// first finger through TouchObject's static queries.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectFollowFinger : public ObjBase {
 public:
  static constexpr double kReturnTime = 1;
  bool startOnAwake = true;
  std::string messageToStart;

  bool IsStarted() const { return started; }
  bool IsDrag() const { return isDrag; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void CatchMessage(const std::string& message) override;

 private:
  engine::Vec3 startPos{};
  bool started = false;
  bool isDrag = false;
};

class ObjectDoor : public TouchObject {
 public:
  // The no-touch point seen through the camera lies farther than this from the origin.
  static constexpr float kNoTouchDistance = 10000;
  static constexpr float kDirectionTolerance = 45;
  std::string onSlideMessage;
  float toActionLength = 100;
  float slideDirection = 0;  // degrees, 0 to the right, counter-clockwise
  engine::Vec3 scaleTo{1, 1, 1};
  float openTime = 1;

  bool IsOpen() const { return opened_; }

  void OnFirstFrame() override;
  void onTouchAction() override;
  void onGlobalSlideAction(engine::Vec2 delta) override;
  void Update_This() override;

 private:
  bool colliderEnabled() const;
  engine::Vec2 firstTouchPos{};
  engine::SoundRef audioOpen;
  bool isDrug = false;
  bool opened_ = false;
};

class ObjectOnSlideAction : public ObjBase {
 public:
  std::string onSlideMessage;
  std::function<void()> onSlideAction;
  engine::Vec2 slideSize{100, 0};
  bool onSlideDestroy = false;

  void OnFrame() override;

 private:
  engine::Vec2 startPos = TouchObject::NULL_VECTOR2;
};

class ObjectOnSlideMessage : public TouchObject {
 public:
  static constexpr float kDirectionTolerance = 45;
  std::string onSlideMessage;
  float toActionLength = 100;
  float slideDirection = 0;  // degrees
  bool activateOnce = true;

  void Update_This() override;

 private:
  engine::Vec2 firstTouchPos = NULL_VECTOR2;
  float dslide = 0;
};

class HelperMove : public engine::Component {
 public:
  enum class MoveDir { Horizontal = 1, Vertical = 2, LeftToRight = 3, RightToLeft = 4, TopToDown = 5, DownToTop = 6 };
  static constexpr double kHideTime = 0.5;
  MoveDir moveDir = MoveDir::Horizontal;
  float distToHide = 100;

  bool IsHided() const { return isHided; }
  void Hide();
  void OnHideComplete();
  void OnFrame() override;

 private:
  engine::Vec3 firstTouchPos{};
  bool isTouched = false;
  bool isHided = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::HelperMove::MoveDir, {"Horizontal", game::HelperMove::MoveDir::Horizontal},
                  {"Vertical", game::HelperMove::MoveDir::Vertical},
                  {"LeftToRight", game::HelperMove::MoveDir::LeftToRight},
                  {"RightToLeft", game::HelperMove::MoveDir::RightToLeft},
                  {"TopToDown", game::HelperMove::MoveDir::TopToDown},
                  {"DownToTop", game::HelperMove::MoveDir::DownToTop})
