#pragma once
// Focusable action items: a tap zooms the picture (objectFocus) so that the
// item comes to the centre at scaleFocus times its size; there the player
// slides a handle (ObjectActionItem_Move) or turns a wheel
// (ObjectActionItem_Rotation). Reaching the goal completes the item (signs,
// sound, lock); once the finger lifts the picture zooms back. FollowItem
// objects move, turn or scrub their clip along with the handle or wheel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

enum class FollowType { None = 0, Move = 1, Rotate = 2, Animation = 3 };

// A follower driven by an action item.
class FollowItem : public engine::Component {
 public:
  FollowType type = FollowType::None;
  float rate = 1;

  void OnFirstFrame() override;
  void Follow(engine::Vec2 dv, float da, float dr);
  void SetAnimation(float r);

 private:
  float angle = 0;
  engine::Vec2 dvTotal{};
  engine::Vec3 basePos{};
  float animeTime = 0;
  bool based_ = false;
};

class ObjectActionItem : public TouchObject {
 public:
  static constexpr double kFocusTime = 0.5;
  static constexpr double kTouchGrace = 0.5;

  // Settings.
  float scaleFocus = 2;
  engine::ObjectRef objectFocus;
  std::vector<engine::Handle<FollowItem>> followers;
  bool isLimited = false;
  bool completeOnMin = false;
  bool completeOnMax = false;
  bool lockOnComplete = true;
  engine::ObjectRef signMin, signMax;
  engine::ObjectRef hideonMin, hideonMax;
  engine::SoundRef onActionAudio;
  engine::SoundRef onCompleteAudio;
  std::function<void(int64_t)> onFocusStart;             // a zoom in or out starts
  std::function<void(int64_t, bool)> onFocusComplete;    // a zoom ended; the new focus state

  // State flags, public for the games that read and set them.
  bool isComplete = false;
  bool isFocused = false;

  bool IsComplete() const { return isComplete; }
  bool IsFocused() const { return isFocused; }
  bool IsTouched() const { return isTouched; }
  bool IsLocked() const { return isLocked; }
  bool IsBusy() const { return busy; }

  void FocusIn();
  void FocusOut();
  void FocusTo(engine::Vec3 position, engine::Vec3 scale, bool focused);
  void FocusToComplete(bool focused);
  void SetComplete(bool complete);
  void SetComplete(bool completeMin, bool completeMax);
  void Lock();
  void UpdateFollowers(engine::Vec2 dv, float da, float rate);
  virtual void UpdateAction() {}

  void OnFirstFrame() override;
  void OnFrame() override;
  void onTouchAction() override;
  void onTapAction() override;
  void OnGlobalTapAction() override;

 protected:
  void UpdateComplete(bool wasComplete);
  // Logs a missing object once per component and setting.
  void warnMissing(const char* what);

  bool busy = false;
  bool isTouched = false;
  bool isLocked = false;
  engine::Vec3 basePos{};
  engine::Vec3 baseScale{};
  double lastTouchTime = -1;

 private:
  std::vector<std::string> warned_;
};

// A handle slid within a rectangle of offsets.
class ObjectActionItem_Move : public ObjectActionItem {
 public:
  engine::ObjectRef mover;
  engine::Vec2 dvMin{}, dvMax{};
  engine::Vec2 dvCompleteFrom{}, dvCompleteTo{};  // only y: the goal band
  bool startFromMax = true;

  // 0 at dvMax.y, 1 at dvMin.y; 0 for a zero range.
  float Rate() const;
  engine::Vec2 offset() const { return dvTotal; }

  void OnFirstFrame() override;
  void UpdateAction() override;

 private:
  engine::Vec2 lastTouchPos = NULL_VECTOR2;
  engine::Vec2 dvTotal{};
  engine::Vec3 moverBasePos{};
};

// A wheel turned about the viewing axis.
class ObjectActionItem_Rotation : public ObjectActionItem {
 public:
  engine::ObjectRef rotor;
  float angleMin = 0;
  float angleMax = 360;

  float AngleTotal() const { return angleTotal; }
  void UpdateAction() override;

 private:
  float angleTotal = 0;
  engine::Vec2 lastTouchPos = NULL_VECTOR2;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::FollowType, {"None", game::FollowType::None}, {"Move", game::FollowType::Move},
                  {"Rotate", game::FollowType::Rotate}, {"Animation", game::FollowType::Animation})
