/*
 * Counts and draws a row of item copies. The counting calls change currCount and mark the bar
 * dirty; OnFrame advances a timed addition and calls Redraw, which replaces the copies that are
 * not crossed out. Redraw() passes the current state to the two-argument Redraw, the one that does
 * the drawing. OnFirstFrame has to find the prototypes and their step first, and until it sets
 * ready, changes only store values for that first drawing.
 */
#include "game/framework/progress/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"

namespace game {

using engine::Object;
using engine::Vec3;

// The level clock also on the heads-up display: a count it shows stands while the level is held.
double ProgressBar::now() const { return world().time(); }

// ---- Engine calls -------------------------------------------------------------

void ProgressBar::OnFirstFrame() {
  defineProtos();
  if (maxCount >= 1) Redraw(currCount, invertedScale);
  ready = true;
}

void ProgressBar::OnFrame() {
  if (addCountSumm == 0 && !doRedraw) return;
  const float t = static_cast<float>(now());
  // An addition whose end is not after its last step (no time given) adds the rest at once.
  float f = 1;
  // The share is taken of what is left, not of the whole, which keeps the speed even. Adding 10
  // over 2 s: at 0.5 s f is 0.25 and adds 2.5; at 1 s f is 0.5 / 1.5 and adds 2.5 of the remaining
  // 7.5. At the end f is 1, so the rest becomes exactly 0 and the addition stops.
  if (stopCountTime > lastCountTime) f = std::min(1.0f, (t - lastCountTime) / (stopCountTime - lastCountTime));
  const float add = f * addCountSumm;
  currCount += add;
  addCountSumm -= add;
  lastCountTime = t;
  Redraw();
}

// ---- Counting -------------------------------------------------------------------

void ProgressBar::Init(int newMax, float count) {
  if (newMax >= 1) {
    // Redraw only ever grows the item list, so copies beyond a smaller maximum would otherwise
    // stay on screen.
    if (maxCount >= 1 && maxCount != newMax) Clear();
    maxCount = newMax;
    currCount = count;
  }
  if (ready) Redraw(count, invertedScale);
}

void ProgressBar::SetCount(float count) {
  currCount = count;
  markDirty();
}

void ProgressBar::AddCount(Object* /*obj*/) {
  // The unset count is -1; without this the first addition would give 0 instead of 1.
  if (currCount < 0) currCount = 0;
  currCount += 1;
  markDirty();
}

void ProgressBar::DecCount() {
  currCount = std::max(0.0f, currCount - 1);
  markDirty();
}

void ProgressBar::Reset() {
  currCount = 0;
  // Redraw skips crossed items, so the crosses must go for these items to be drawn afresh.
  clearCrosses();
  markDirty();
}

// currCount is not touched here; OnFrame adds the sum step by step. With a dtime of 0 the end
// equals the start, and the next frame adds everything.
void ProgressBar::AddCount(int countSumm, float dtime) {
  const double t = now();
  addCountSumm = static_cast<float>(countSumm);
  lastCountTime = static_cast<float>(t);
  stopCountTime = static_cast<float>(t + dtime);
}

// ---- Items ------------------------------------------------------------------------

void ProgressBar::clearCrosses() {
  for (auto& mark : itemsCrossed)
    if (mark) Delete(mark.get());
  itemsCrossed.clear();
}

void ProgressBar::Clear() {
  clearCrosses();
  for (auto& item : items)
    if (item) Delete(item.get());
  items.clear();
}

Vec3 ProgressBar::getDV() { return dv; }

void ProgressBar::Redraw() { Redraw(currCount, invertedScale); }

// With 5 items and a step of 2 along x, LEFT places them at 0 to 8, RIGHT at 8 down to 0, and
// CENTER at -4 to 4, around the bar's origin.
Vec3 ProgressBar::itemPosition(Vec3 step, int i) const {
  const float fi = static_cast<float>(i);
  const float last = static_cast<float>(maxCount - 1);
  switch (align) {
    case Align::LEFT:
      return step * fi;
    case Align::RIGHT:
      return step * last - step * fi;
    case Align::CENTER:
    default:
      return step * fi - step * last * 0.5f;
  }
}

void ProgressBar::setProtosActive(bool on) {
  if (protoOn) protoOn->setActive(on);
  if (protoOff) protoOff->setActive(on);
}

void ProgressBar::Redraw(float count, bool inverted) {
  doRedraw = false;
  // The prototypes are normally hidden; they are switched on while copies are made and hidden
  // again at the end.
  setProtosActive(true);
  const Vec3 step = getDV();
  if (maxCount >= 1 && items.size() < static_cast<size_t>(maxCount)) items.resize(static_cast<size_t>(maxCount));
  for (int i = 0; i < maxCount; ++i) {
    const size_t at = static_cast<size_t>(i);
    // A crossed item keeps its copy, because the mark hangs below it and the copy must not be
    // replaced under it.
    if (isCrossed(at)) continue;
    if (items[at]) Delete(items[at].get());
    items[at].reset();
    // Item i is reached once the count is at least i + 1: a count of 2.5 turns on items 0 and 1,
    // while item 2 still needs 3. Inverted swaps the two looks.
    const bool on = inverted ? count < static_cast<float>(i + 1) : count >= static_cast<float>(i + 1);
    Object* proto = on ? protoOn.get() : protoOff.get();
    // The old copy is already gone, so without a prototype this place stays empty.
    if (!proto) continue;
    Object* copy = world().clone(proto, &object());
    if (!copy) continue;
    copy->setLocalScale(proto->localScale());
    copy->setLocalPosition(itemPosition(step, i));
    items[at] = copy;
    RedrawSprite(copy);
  }
  setProtosActive(false);
}

void ProgressBar::SetCross(int n) {
  if (n < 0) {
    engine::log::warning("ProgressBar " + object().name() + ": no item " + std::to_string(n) + " to cross out");
    return;
  }
  const size_t at = static_cast<size_t>(n);
  // The list grows as needed, so its indices match those of the items even when crosses are set
  // out of order.
  if (itemsCrossed.size() < at + 1) itemsCrossed.resize(at + 1);
  Object* item = at < items.size() ? items[at].get() : nullptr;
  if (!item) {
    // There is no copy to mark, so a placeholder takes the slot; isCrossed then reports true and
    // Redraw leaves the place empty.
    itemsCrossed[at] = world().createObject(kCrossGhostName);
    return;
  }
  Object* mark = nullptr;
  if (crossProto) {
    mark = world().clone(crossProto.get(), item);
  } else {
    mark = ResourceManager::createSprite(world(), PUBLIC::INTERFACE_MAT, iconCrossPic);
    if (mark) mark->setParent(item, false);
  }
  if (!mark) return;
  mark->setLocalPosition({0, 0, -0.5f});
  // Must come before fitMark, since drawnSize skips inactive objects and would measure the mark as
  // 0.
  mark->setActive(true);
  fitMark(*mark, *item);
  itemsCrossed[at] = mark;
}

namespace {

// The world width and height of what an object and its active children draw.
engine::Vec2 drawnSize(const Object& obj) {
  // The limits start inverted, so x0 stays above x1 when nothing is drawn, and the size is then 0
  // by 0.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  std::vector<const Object*> todo{&obj};
  while (!todo.empty()) {
    const Object* o = todo.back();
    todo.pop_back();
    // Leaves before the children are pushed, so the whole branch below an inactive object is
    // skipped.
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      Vec3 center, size;
      if (!c->localBounds(center, size)) continue;
      // All four corners are transformed, so a rotated picture is measured by its upright bounding
      // box: a unit square turned by 45 degrees is about 1.41 wide.
      for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
          const Vec3 p = o->transformPoint({center.x + sx * size.x, center.y + sy * size.y, center.z});
          x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
          y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    for (const Object* child : o->children()) todo.push_back(child);
  }
  if (x0 > x1) return {0, 0};
  return {x1 - x0, y1 - y0};
}

}  // namespace

void ProgressBar::fitMark(Object& mark, const Object& item) const {
  const engine::Vec2 m = drawnSize(mark);
  engine::Vec2 box = drawnSize(item);
  // Without a measurable size there is nothing to divide by, and the mark keeps its scale.
  if (m.x <= 0 || m.y <= 0 || box.x <= 0 || box.y <= 0) return;
  // The step in world units, along the row's longer direction.
  const Vec3 origin = object().transformPoint({0, 0, 0});
  // Subtracting the transformed origin leaves the step alone, with the bar's own scale and
  // rotation applied.
  const Vec3 stepX = object().transformPoint({dv.x, 0, 0}) - origin;
  const Vec3 stepY = object().transformPoint({0, dv.y, 0}) - origin;
  const float alongX = std::hypot(stepX.x, stepX.y), alongY = std::hypot(stepY.x, stepY.y);
  // A little short of the step, so neighbouring marks keep a gap.
  constexpr float kGap = 0.9f;
  if (maxCount > 1 && alongX >= alongY && alongX > 0) box.x = alongX * kGap;
  else if (maxCount > 1 && alongY > 0) box.y = alongY * kGap;
  // The 1 in the list means marks are only shrunk, never enlarged. In a horizontal row with a step
  // of 100, a mark 150 wide gets a limit of 90, so f is at most 0.6.
  const float f = std::min({1.0f, box.x / m.x, box.y / m.y});
  if (f < 1) mark.setLocalScale(mark.localScale() * f);
}

// ---- Prototypes -------------------------------------------------------------------

void ProgressBar::defineProtos() {
  // Prototypes set in the scene are kept; only a missing one is searched for. A name containing
  // both parts counts as "-off", which is tested first.
  if (!protoOn || !protoOff) {
    for (Object* child : object().children()) {
      const std::string& name = child->name();
      if (name.find("-off") != std::string::npos) {
        if (!protoOff) protoOff = child;
      } else if (name.find("-on") != std::string::npos) {
        if (!protoOn) protoOn = child;
      }
    }
  }
  if (protoOn && protoOff) {
    const Vec3 d = protoOn->localPosition() - protoOff->localPosition();
    // The distance between the prototypes replaces dv and is taken without sign, so it does not
    // matter which one stands first: x at -3 and 1 gives a step of 4.
    dv = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    setProtosActive(false);
  }
}

float ProgressBar::fraction(float count) const {
  // NaN is caught here because clamp would let it through. An unset count of -1 is clamped to 0,
  // and 3 of 4 gives 0.75.
  if (maxCount < 1 || std::isnan(count)) return 0;
  return std::clamp(count / static_cast<float>(maxCount), 0.0f, 1.0f);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBar, game::ObjBase, "ProgressBar") {
  using T = game::ProgressBar;
  t.setting("align", &T::align);
  t.count("maxCount", &T::maxCount, engine::kMostCopies);
  t.setting("invertedScale", &T::invertedScale);
  t.setting("crossProto", &T::crossProto);
  t.setting("iconCrossPic", &T::iconCrossPic);
  t.setting("protoOff", &T::protoOff);
  t.setting("protoOn", &T::protoOn);
  t.setting("dv", &T::dv);
  t.setting("currCount", &T::currCount);
  t.call("Reset", &T::Reset);
  t.call("Clear", &T::Clear);
  t.call("DecCount", &T::DecCount);
  t.call("SetCount", &T::SetCount);
  t.call("SetCross", &T::SetCross);
  // The cast picks the overload without arguments among the three named AddCount.
  t.call("AddCount", static_cast<void (T::*)()>(&T::AddCount));
}
