#pragma once
// The counter of the mini-games: a row of item copies, the first ones (as far
// as the count reaches) copies of an "on" prototype, the others of an "off"
// prototype; single items can be crossed out with a mark. Callers set the
// maximum and the count, add or remove one, cross items out or let the count
// run up over a time; the bar redraws itself in its next frame (Init at once).
//
// The prototypes come from the scene or are the first direct children whose
// names contain "-off" and "-on". The variants (dial, lighting pictures,
// circle, stack, switched children, filler, pointer, tagged objects, fixed
// length row) override the drawing and keep the counting.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ProgressBar : public ObjBase {
 public:
  enum class Align { CENTER = 0, LEFT = 1, RIGHT = 2 };

  // ---- Settings ------------------------------------------------------------
  Align align = Align::CENTER;
  int maxCount = -1;                          // below 1: not set, no items
  bool invertedScale = false;                 // reached items look "off"
  engine::ObjectRef crossProto;               // the cross mark's template
  std::string iconCrossPic = "icon-close.png";  // the mark of the "interface" atlas without a template
  engine::ObjectRef protoOff;
  engine::ObjectRef protoOn;
  engine::Vec3 dv{0, 0, 0};                   // the step from one item to the next

  // ---- State ---------------------------------------------------------------
  float currCount = -1;                       // negative: not set
  std::vector<engine::Handle<engine::Object>> items;         // copies by index
  std::vector<engine::Handle<engine::Object>> itemsCrossed;  // mark, placeholder or nothing by index
  bool ready = false;                         // drawn once in the first frame
  bool doRedraw = false;                      // a redraw is pending
  float stopCountTime = -1;                   // the timed addition: its end,
  float lastCountTime = -1;                   // when the count was last advanced,
  float addCountSumm = 0;                     // and what is still to be added

  static constexpr const char* kCrossGhostName = "CROSS-GHOST";

  // ---- Engine calls --------------------------------------------------------
  void OnFirstFrame() override;
  void OnFrame() override;

  // ---- Virtual operations (variants override them) -------------------------
  virtual void Clear();
  virtual engine::Vec3 getDV();
  virtual void Redraw();
  virtual void Redraw(float count, bool inverted);
  virtual void SetCross(int n);
  // One more; the base ignores the object (the stack copies it).
  virtual void AddCount(engine::Object* obj);
  virtual void Reset();

  // ---- Counting --------------------------------------------------------------
  // A maximum of at least 1 is stored (another maximum clears the items
  // first) with the count; a ready bar redraws at once.
  void Init(int maxCount, float count);
  void SetCount(float count);
  float GetCount() const { return currCount; }
  void AddCount() { AddCount(static_cast<engine::Object*>(nullptr)); }
  void DecCount();
  // Adds countSumm spread evenly over dtime seconds from now, replacing an
  // addition still running.
  void AddCount(int countSumm, float dtime);

  void defineProtos();

  // The count as a share of the maximum, within 0..1; 0 while no maximum is set.
  float fraction(float count) const;

 protected:
  // A redraw becomes pending when the bar is ready.
  void markDirty() {
    if (ready) doRedraw = true;
  }
  // Deletes every mark and placeholder and empties the cross list.
  void clearCrosses();
  bool isCrossed(size_t i) const { return i < itemsCrossed.size() && itemsCrossed[i]; }
  // The item's place in the row for the current alignment.
  engine::Vec3 itemPosition(engine::Vec3 step, int i) const;

 private:
  void setProtosActive(bool on);
  // Shrinks a miss mark to its item's place: no longer than the step to the
  // next item along the row (so marks side by side never overlap) and no
  // bigger than the item across it (so it stays on the bar).
  void fitMark(engine::Object& mark, const engine::Object& item) const;
  double now() const;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ProgressBar::Align, {"CENTER", game::ProgressBar::Align::CENTER},
                  {"LEFT", game::ProgressBar::Align::LEFT}, {"RIGHT", game::ProgressBar::Align::RIGHT})
