#pragma once
// Movers: straight-line motion of decorative objects without game code.
//   ObjectMove            - from one 2D point to another at constant speed (or with the tilt), scaling on the way
//   ObjectMoveAccelerator - the older form of the same path mover
//   ObjectMoveTo          - a tap, a message or the start slides it by a fixed offset, then it jumps back
//   ObjectMoveToGenerator - scatters its children (and clones of them) and makes each an ObjectMoveTo
// All positions are local (in the parent's coordinates).
#include <string>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

// What ObjectMove and ObjectMoveAccelerator share: the path, its timing and the end handling.
class PathMover : public ObjBase {
 public:
  // Settings.
  std::string onFinishMessage;  // ObjectMove only
  std::string startMessage;
  bool startFromAwake = true;
  bool loop = true;
  bool frontAndBack = false;    // stored only
  engine::Vec2 moveFrom{-1, 0};
  engine::Vec2 moveTo{1, 0};
  float scaleFrom = 1;
  float scaleTo = 1;
  float moveTime = 1;
  float accelerationRate = 0;   // not 0: the tilt moves the object
  float startPhase = -1;        // fraction of moveTime; negative: a random point

  // State.
  bool onMove = false;
  float startTime = 0;
  engine::Vec3 scl{1, 1, 1};
  engine::Vec3 startPos;        // ObjectMove only

  void CatchMessage(const std::string& message) override;
  void OnFrame() override;

  virtual void moveStart() = 0;
  // Places the object at (tx, ty), scales it by its place on the path and
  // handles the ends. The ends are tested along the path, whatever the
  // direction of the step.
  void MoveTo(float tx, float ty, engine::Vec3 moveDir);
  void MoveTo(float tx, float ty);

 protected:
  virtual bool accelerator() const = 0;
  // Sets startTime for a new run.
  void startTiming();

  // A run that stopped in tilt mode holds the object until the next moveStart.
  bool halted_ = false;
  bool finishSent_ = false;  // onFinishMessage went out since the last moveStart
  bool warnedTime_ = false;
};

class ObjectMove : public PathMover {
 public:
  void OnCreated() override;
  void moveStart() override;

 protected:
  bool accelerator() const override { return false; }
};

class ObjectMoveAccelerator : public PathMover {
 public:
  void OnCreated() override;
  void OnFirstFrame() override;
  void moveStart() override;

 protected:
  bool accelerator() const override { return true; }
};

class ObjectMoveTo : public TouchObject {
 public:
  enum class EaseType { linear = 0, easeInExpo = 1 };

  // Settings.
  bool startOnAwake = false;
  std::string messageToStart;
  std::string messageToReset;
  std::string messageToPause;
  engine::Vec3 moveVector;              // from the base to the target
  engine::Vec3 scaleTo{1, 1, 1};        // factors of the base scale per axis
  float moveTime = 1;                   // seconds for the whole offset
  bool loop = false;
  float startPhase = 0;                 // outside 0..1: a uniform draw from [0, 1]
  std::string onCompleteMessage;
  std::string onLoopMessage;
  EaseType easeType = EaseType::linear;

  // State.
  engine::Vec3 basePos;
  engine::Vec3 baseScale{1, 1, 1};
  bool baseInited = false;
  bool activated = false;
  bool movePaused = false;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onFreeze() override;
  void onUnfreeze() override;
  void onTapAction() override;
  void Update_This() override;

  void initBase();
  void Go(engine::Vec3 target, engine::Vec3 targetScale, float dt);
  void MovePause();
  void MoveUnpause();
  void onComplete();

 private:
  bool warnedVector_ = false;
};

class ObjectMoveToGenerator : public ObjBase {
 public:
  // Settings.
  engine::Vec2 range;      // half-width and half-height of the scatter area
  int number = -1;         // never fewer than the children
  bool startOnAwake = false;
  std::string messageToStart;
  std::string messageToReset;
  engine::Vec3 moveVector;
  engine::Vec3 scaleTo{1, 1, 1};
  float moveTimeMin = 1;
  float moveTimeMax = 2;
  bool loop = false;
  float startPhase = 0;

  // State.
  bool started = false;

  void OnCreated() override;
  void CatchMessage(const std::string& message) override;

  void startMove();
  // A new clone of a random child under the generator; nullptr without children.
  engine::Object* getRandomClone();

 private:
  bool warnedEmpty_ = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ObjectMoveTo::EaseType, {"linear", game::ObjectMoveTo::EaseType::linear},
                  {"easeInExpo", game::ObjectMoveTo::EaseType::easeInExpo})
