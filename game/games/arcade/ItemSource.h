#pragma once
// A leak of the leak game: while open it lets chocolate in, its own bar
// filling, until it is full; a worker shuts it. What it let in stays.
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/BoxSide.h"

namespace game {

class ProgressBar;

class ItemSource : public TouchObject {
 public:
  // ---- Settings ----
  BoxSide side = BoxSide::top;  // the wall the leak is on; only for the scene
  engine::ObjectRef place;      // where a worker stands to repair it
  engine::ObjectRef open;       // shown while it leaks
  engine::ObjectRef closed;     // shown while it is shut
  engine::Handle<ProgressBar> progress;  // its fill, in hundredths of a second
  float maxTime = 0;            // seconds of leaking until it is full

  // ---- State ----
  float time = 0;        // seconds leaked so far; only grows
  double openTime = -1;  // when it last opened; negative while shut

  void OnFirstFrame() override;
  void Update_This() override;

  // Opens a source that is not full: its leak shows and its tap sound plays.
  void Open();
  void Close();
  bool IsOpen() const { return openTime >= 0; }
  // time / maxTime in 0..1; 0 for a source without a capacity.
  float FillRate() const;
};

}  // namespace game
