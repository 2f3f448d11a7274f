#pragma once
// The drag-onto-targets game: items lie in cells in a mixed order and the
// player drags each one onto the target that wants it. A drop counts when the
// point under the item's centre, seen from the camera, lies on the target that
// accepts this very item: the target reacts, the cell fades out and the item
// goes. Any other drop is a mistake and the item slides back to its cell.
// Every target activated wins; maxFailCount mistakes fail. Stars count the
// mistakes (none 3, one 2, fewer than the maximum 1).
//
// Drops are judged only while the level runs: before the start and after the
// ending an item simply slides back.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class GameDragTo_Target;
class ObjectDrag;
class ProgressBar;

class GameDragTo : public Game {
 public:
  // ---- Settings ----
  engine::Handle<ProgressBar> progress;      // activated targets, out of the cells
  engine::Handle<ProgressBar> progressFail;  // tries left
  std::vector<engine::ObjectRef> itemsCells;  // the first child of each cell is its item
  std::vector<engine::Handle<GameDragTo_Target>> targets;
  engine::SoundRef wrongAudio;
  int maxFailCount = 5;

  // ---- State ----
  std::vector<engine::Handle<ObjectDrag>> items;  // in cell order; empty once an item has gone
  int failCount = 0;

  void Init() override;
  int currStars() override;

  // Targets activated so far.
  int Count() const;
  void OnItemTouch(int64_t id);
  void OnItemRelease(int64_t id);
  // Scene content the game cannot play without was missing (logged once).
  bool inert() const { return inert_; }

 private:
  void mixCells();
  void setColliders(bool on, int64_t except = 0);
  ObjectDrag* findItem(int64_t id) const;
  GameDragTo_Target* targetUnder(engine::Object& item) const;
  void accept(ObjectDrag& item, GameDragTo_Target& target);
  bool inert_ = false;
};

}  // namespace game
