#include "game/framework/progress/ProgressBar.h"

#include <algorithm>
#include <cmath>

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
  clearCrosses();
  markDirty();
}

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
  setProtosActive(true);
  const Vec3 step = getDV();
  if (maxCount >= 1 && items.size() < static_cast<size_t>(maxCount)) items.resize(static_cast<size_t>(maxCount));
  for (int i = 0; i < maxCount; ++i) {
    const size_t at = static_cast<size_t>(i);
    if (isCrossed(at)) continue;
    if (items[at]) Delete(items[at].get());
    items[at].reset();
    const bool on = inverted ? count < static_cast<float>(i + 1) : count >= static_cast<float>(i + 1);
    Object* proto = on ? protoOn.get() : protoOff.get();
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
  if (itemsCrossed.size() < at + 1) itemsCrossed.resize(at + 1);
  Object* item = at < items.size() ? items[at].get() : nullptr;
  if (!item) {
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
  mark->setActive(true);
  itemsCrossed[at] = mark;
}

// ---- Prototypes -------------------------------------------------------------------

void ProgressBar::defineProtos() {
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
    dv = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    setProtosActive(false);
  }
}

float ProgressBar::fraction(float count) const {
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
  t.call("AddCount", static_cast<void (T::*)()>(&T::AddCount));
}
