#pragma once
// A tile the player slides along one of a few allowed directions. The first
// clear finger movement (more than 5% of an axis) picks the axis; the tile then
// follows the finger projected on it, between its base and the axis's end (or
// its mirror with `mirror`). On release it glides back to the base over
// backTime per axis length, or stays where it was dropped when backTime < 0.
//
// Axes are world-space offsets; positions are local to the parent (the tile
// container), through which every conversion goes.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectDragAxis : public TouchObject {
 public:
  static constexpr float kStayDistance = 2;

  // Settings.
  engine::Vec3 dragTo{0, 1, 0};                  // the single axis when dragToSet is absent
  // The allowed axes (world offsets); empty at the first frame and never
  // handed over by SetDragTo: {dragTo}.
  std::vector<engine::Vec3> dragToSet;
  bool mirror = false;                           // each axis may be travelled both ways
  float backTime = -1;                           // return time over one axis length; < 0: none
  std::function<void(int64_t)> onReleaseAction;  // the finger lifted after a drag
  std::function<void(int64_t)> onBackAction;     // a return animation ended

  void SetDragTo(const std::vector<engine::Vec3>& list);
  // The axis the world displacement follows best, or zero.
  engine::Vec3 GetNearAxis(engine::Vec3 dv) const;
  engine::Vec3 getBasePos() const { return basePos; }
  engine::Vec3 GetBasePositionGlobal() const;
  void setBasePos(engine::Vec3 p);
  void SetBasePosGlobal(engine::Vec3 p);
  void resetBasePosition();
  void GoToBasePositionGlobal(engine::Vec3 p);
  void GoToBasePosition();
  void MoveTo(engine::Vec3 p);
  void onBackComplete();
  // The displacement from pos clamped to the chosen axis around the base.
  engine::Vec3 getDV(engine::Vec3 pos, engine::Vec3 dv) const;

  bool IsDrag() const { return isDrag; }
  bool IsBack() const { return isBack; }
  engine::Vec3 getCurrAxis() const { return currAxis; }
  float getMinBaseDist() const { return minBaseDist; }

  void OnFirstFrame() override;
  void Update_This() override;

 protected:
  engine::Vec3 basePos{};
  engine::Vec3 lastPos{};
  engine::Vec2 startTouchPos = NULL_VECTOR2;
  bool isBack = false;
  float camDist = -1;
  float minBaseDist = 0;
  bool isDrag = false;
  engine::Vec3 currAxis{};

 private:
  bool axesGiven_ = false;  // SetDragTo was called: an empty list then means "cannot move"
  // World <-> parent space (identity without a parent).
  engine::Vec3 toLocalPoint(engine::Vec3 world) const;
  engine::Vec3 toWorldPoint(engine::Vec3 local) const;
  engine::Vec3 toLocalDirection(engine::Vec3 world) const;
};

}  // namespace game
