#pragma once
// A pan of the balance-load game. Its children are its cells; each cell holds,
// as the scene gives it, one template child that shows where a load put there
// lies, how large and how opaque. The pan records the templates and removes
// them when it is created; a load put on the pan is copied into its first
// empty cell. Its weight is the number of objects below its cells.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameBallanceLoad_Target : public ObjBase {
 public:
  std::vector<engine::Handle<engine::Object>> cells;
  std::vector<engine::Vec3> posList;
  std::vector<engine::Vec3> scaleList;
  std::vector<float> alphaList;

  void OnCreated() override;
  // The first cell without children; -1 when every cell holds a load.
  int getFreeIndex() const;
  // A copy of `visual` in the first empty cell; that cell, or null when the pan is full.
  engine::Object* Add(engine::Object* visual);
  engine::Object* AddItem(engine::Object* visual, int index);
  int GetCount() const;
};

}  // namespace game
