#pragma once
// One block shape of the block-shape picture (GamePuzzleTetris): its cells,
// their homes, the shape's quarter turn, the moves and turns the game asks
// for, the in-place test and the settling fade.
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace game {

// One shape: its cells, their homes and the shape's current quarter turn.
class GamePuzzleTetris_Item : public ObjBase {
 public:
  // Given by the game at set-up.
  engine::Rect range{};           // where the shape's origin may go (world x, y)
  engine::Vec2 step{0, 0};        // the cell size along x and y
  engine::ObjectRef itemBg;       // copied behind every cell at the first frame

  // State.
  std::vector<engine::Handle<engine::Object>> items;  // the cells: direct children, in child order
  std::vector<engine::Vec3> itemsBasePos;             // each cell's home (world position when collected)
  bool enabled = true;            // accepts moves and turns; false from the moment it settles
  bool touched = false;           // not read
  engine::Vec2 startTouchPos{0, 0};  // not read
  float angle = 0;                // degrees about the view axis, in [0, 360)
  std::function<void()> onComplete;  // called when the settling fade ends

  void OnCreated() override;
  void OnFirstFrame() override;

  // Takes the direct children as cells, stores their homes and brings each one
  // unit nearer the camera. Runs once (at creation, or when the game asks first).
  void collectCells();
  bool collected() const { return collected_; }

  // One step per axis of dir, the origin kept inside range.
  void Move(engine::Vec2 dir);
  // angle += dAngle (kept below 360); the world rotation follows about z.
  void Rotate(float dAngle);
  // Every cell within 0.25 x |step| of its own home.
  bool OnPlace() const;
  // Settles the shape: fades and grows each cell's background over dt, then
  // onFinishComplete.
  void Finish(float dt, std::function<void()> onCompleteAction);
  // The cells back to their authored depth, then the stored completion.
  void onFinishComplete();

 private:
  bool collected_ = false;
  bool backgroundsMade_ = false;
  bool settled_ = false;  // onFinishComplete has run
};

}  // namespace game
