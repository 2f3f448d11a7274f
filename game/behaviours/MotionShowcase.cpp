/*
 * Launches a flight from proto to target at a steady interval and shows a hint line once, at the
 * first frame.
 */
#include "game/behaviours/MotionShowcase.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void MotionShowcase::OnFirstFrame() {
  // Makes the first flight due immediately; with a period of 2 the next follows about two seconds
  // later.
  next_ = world().time();
  if (HelpFinger_Line* h = hint.get())
    if (hintFrom && hintTo) h->Show(hintFrom->position(), hintTo->position());
}

void MotionShowcase::OnFrame() {
  if (world().time() < next_ || !proto || !target) return;
  // The floor of 0.1 seconds keeps a zero or negative period from launching a copy on every frame.
  next_ = world().time() + (period > 0.1f ? period : 0.1f);
  FlyToTarget::GoTo(proto.get(), target.get(), flyTime, nullptr, nullptr, scaleTo, rotate);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MotionShowcase, game::ObjBase, "MotionShowcase") {
  using D = game::MotionShowcase;
  t.setting("proto", &D::proto);
  t.setting("target", &D::target);
  t.setting("period", &D::period);
  t.setting("flyTime", &D::flyTime);
  t.setting("scaleTo", &D::scaleTo);
  t.setting("rotate", &D::rotate);
  t.setting("hint", &D::hint);
  t.setting("hintFrom", &D::hintFrom);
  t.setting("hintTo", &D::hintTo);
}
