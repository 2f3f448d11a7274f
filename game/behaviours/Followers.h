#pragma once
// Followers and connectors: components that tie an object's position,
// rotation, scale or visibility to something else every frame.
//   ObjectFollow         - moves by a scaled copy of a leader's displacement, fades by it, copies its rotation
//   ObjectFollowMatrix   - moves by a 3 by 3 matrix applied to a leader's displacement
//   ObjectLookAt         - turns its x axis towards a target and stretches along it
//   ObjectCompensator    - slowly counters its world rotation in its local rotation
//   ObjectConnect2D      - turns and stretches its sprite to span from itself to a target
//   ObjectScalePosition  - its scale follows its progress between two points
//   ObjectRotatePosition - its rotation follows its progress between two points
//   ObjectOnMoveFader    - shows, fades and hides named objects by its own horizontal offset
// Named objects are looked up once, before the first frame, among the active objects.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ObjectFollow : public ObjBase {
 public:
  // Settings.
  engine::ObjectRef objTo;          // the leader; found by objectName when unset
  std::string objectName;
  engine::Vec3 moveRate{1, 1, 1};
  engine::Vec3 fadeRate;
  float rotationRate = 1;           // not 0: copy the leader's world rotation
  float rotateFrom = 0;             // stored only
  float rotateTo = 360;             // stored only
  bool limitRotation = false;       // stored only
  bool local = true;                // measure the leader in its parent's coordinates

  // State.
  engine::Vec3 posToBase;
  engine::Vec3 basePos;

  void OnFirstFrame() override;
  void OnFrame() override;
};

class ObjectFollowMatrix : public ObjBase {
 public:
  // Settings.
  std::string objectName;
  float rotationRate = 1;           // stored only
  engine::Vec3 fadeRate;            // stored only
  // Row by row, 16 numbers (9 are taken as the 3 by 3 part); only the upper-left 3 by 3 part is used.
  std::vector<float> moveMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // State.
  engine::ObjectRef objFolowTo;
  engine::Vec3 basePos;
  engine::Vec3 basePosFollow;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float at(int row, int col) const;
  bool warnedMatrix_ = false;
};

class ObjectLookAt : public ObjBase {
 public:
  std::string targetName;
  float dist = 300;                 // the span at scale 1; 0: no stretching
  engine::ObjectRef target;

  void OnFirstFrame() override;
  void OnFrame() override;
};

class ObjectCompensator : public ObjBase {
 public:
  engine::Vec3 rateXYZ{0.5f, 0.5f, 0.5f};  // per second, per axis

  void OnFrame() override;
};

class ObjectConnect2D : public ObjBase {
 public:
  // Settings.
  std::string objTargetName;
  engine::Vec2 axis{1, 0};          // the object's own direction turned towards the target

  // State.
  engine::Vec3 scale{1, 1, 1};
  engine::ObjectRef objTarget;
  float size = 1;                   // the sprite's length along axis

  void OnFirstFrame() override;
  void OnFrame() override { connect(); }
  void connect();
};

class ObjectScalePosition : public ObjBase {
 public:
  engine::Vec3 posFrom;
  engine::Vec3 posTo{1, 1, 1};
  engine::Vec3 scaleFrom;
  engine::Vec3 scaleTo{1, 1, 1};
  bool startFromCurrentPos = true;
  float maxDist = 0;                // stored only

  void OnFirstFrame() override;
  void OnFrame() override;
  void ResetFrom();
  float getRate() const;
};

class ObjectRotatePosition : public ObjBase {
 public:
  engine::Vec3 posFrom;
  engine::Vec3 posTo{1, 1, 1};
  engine::Quat rotateFrom;
  engine::Quat rotateTo;
  bool startFromCurrentPos = true;
  float maxDist = 0;                // stored only

  void OnFirstFrame() override;
  void OnFrame() override;
  void ResetFrom();
  float getRate() const;
};

class ObjectOnMoveFader : public ObjBase {
 public:
  // Settings.
  std::vector<std::string> objNames;
  std::vector<engine::Rect> visibleRanges;  // left and right edge: offsets where that object shows
  float fadeSize = 100;

  // State.
  std::vector<engine::ObjectRef> objs;
  std::vector<bool> objsActive;
  engine::Vec3 startPos;

  void OnFirstFrame() override;
  void OnFrame() override { step(); }
  void step();
  // Alpha on the object and every descendant: renderer, collider (on when not 0), sound volume.
  static void setAlpha(engine::Object* obj, float alpha);
};

// Progress of a world point p between two points: signed along x or y when the
// path is parallel to an axis, otherwise the unsigned 3D distance ratio; 0 for
// a path of no length.
float progressBetween(engine::Vec3 from, engine::Vec3 to, engine::Vec3 p);

}  // namespace game
