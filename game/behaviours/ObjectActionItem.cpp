/*
 * Runs puzzle items that zoom a picture in on a tap, let a finger slide a handle or turn a wheel,
 * and zoom back out. A tap leads through FocusIn and FocusTo to a timed tween, whose end calls
 * FocusToComplete; from then on OnFrame hands each frame to the subclass's UpdateAction. That
 * turns finger movement into a running total, passes it to the followers and reports the result to
 * SetComplete, which switches signs, sounds and the lock. The busy flag spans a tween and holds
 * off taps and updates meanwhile. Callbacks may destroy the item, so handles are rechecked after
 * them.
 */
#include "game/behaviours/ObjectActionItem.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {
float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// An unset or dead reference is skipped, so every sign setting is optional.
void show(const engine::ObjectRef& ref, bool on) {
  if (Object* o = ref.get()) o->setActive(on);
}

std::string vecText(Vec2 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ")";
  return s.str();
}

bool touchActive() { return TouchObject::isGlobalTouch() && TouchObject::getTouchPointScreen() != TouchObject::NULL_VECTOR2; }
}  // namespace

// ---- FollowItem ------------------------------------------------------------------

void FollowItem::OnFirstFrame() {
  basePos = object().localPosition();
  based_ = true;
  if (auto* anim = object().getComponent<engine::ClipAnimation>()) {
    // Playing at speed 0 makes the clip current without letting it advance; SetAnimation then
    // moves its time by hand.
    if (anim->play())
      if (auto* s = anim->current()) s->speed = 0;
  }
}

// The arguments are totals since the start, not steps, and each follow type reads just one of
// them. Repeated calls with the same values therefore leave the follower where it is.
void FollowItem::Follow(Vec2 dv, float da, float dr) {
  switch (type) {
    case FollowType::Move:
      if (!based_) {  // driven before its own first frame
        basePos = object().localPosition();
        based_ = true;
      }
      // Measured from basePos: with rate 0.5 and dv (0, 4) the follower stands at basePos + (0,
      // 2).
      dvTotal = dv * rate;
      object().setLocalPosition(basePos + Vec3(dvTotal, 0));
      break;
    case FollowType::Rotate:
      angle = rate * da;
      object().setRotation(engine::Quat::axisAngle({0, 0, 1}, angle));
      break;
    case FollowType::Animation: SetAnimation(dr); break;
    case FollowType::None: break;
  }
}

void FollowItem::SetAnimation(float r) {
  auto* anim = object().getComponent<engine::ClipAnimation>();
  std::string animName = "none";
  if (anim) {
    // A negative rate runs the clip backwards, and its size has no effect here: r 0.25 becomes
    // 0.75, which is second 1.5 of a 2-second clip.
    if (rate < 0) r = 1 - r;
    if (auto* s = anim->current()) {
      animeTime = static_cast<float>(r * s->length());
      s->time = animeTime;
      anim->sample(*s);
      animName = anim->currentClip();
    }
  }
  std::ostringstream line;
  line << r << " time=" << animeTime << " anime=" << animName;
  engine::log::debug(line.str());
}

// ---- ObjectActionItem ------------------------------------------------------------

void ObjectActionItem::warnMissing(const char* what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.emplace_back(what);
  engine::log::warning("ObjectActionItem '" + object().name() + "': " + what + " is missing; nothing moves");
}

void ObjectActionItem::OnFirstFrame() {
  show(signMin, false);
  show(signMax, false);
  show(hideonMin, true);
  show(hideonMax, true);
}

void ObjectActionItem::OnFrame() {
  // The item may be gone after the base call, so the handle is tested before any member is read.
  const engine::Handle<Object> self(&object());
  TouchObject::OnFrame();
  if (!self || removed()) return;
  if (!isFocused || busy) return;
  // A completed item waits for the finger to lift before zooming out. This test comes before the
  // lock test, so an item locked on completion can still leave the focus.
  if (!isGlobalTouch() && isComplete) {
    FocusOut();
  } else if (!isLocked) {
    UpdateAction();
  }
}

void ObjectActionItem::onTouchAction() {
  isTouched = true;
  // OnGlobalTapAction compares against this time to tell a tap that belongs to this item from one
  // made elsewhere.
  lastTouchTime = world().time();
}

void ObjectActionItem::onTapAction() {
  if (busy) return;
  if (isFocused) {
    FocusOut();
  } else {
    FocusIn();
  }
}

void ObjectActionItem::OnGlobalTapAction() {
  isTouched = false;
  // With the last touch on the item at 10.0 s, a global tap at 10.3 s keeps the focus and one at
  // 10.6 s ends it.
  if (isFocused && world().time() - lastTouchTime > kTouchGrace) FocusOut();
}

void ObjectActionItem::FocusIn() {
  Object* focus = objectFocus.get();
  if (!focus) {
    warnMissing("objectFocus");
    return;
  }
  // Recorded only while unfocused; a repeated FocusIn on a zoomed picture would otherwise store
  // the enlarged state as the one to return to.
  if (!isFocused) {
    basePos = focus->position();
    baseScale = focus->localScale();
  }
  const Vec3 f = focus->position();
  Object* cam = world().mainCamera();
  const Vec3 c = cam ? cam->position() : Vec3{};
  const Vec3 i = object().position();
  const float k = scaleFocus;
  const Vec3 s = focus->localScale();
  // For an item under the focus object, scaling also stretches the item's offset from it, hence
  // the factor on the position. With the camera and focus at the origin, the item at (3, 1) and k
  // 2, the focus goes to (-6, -2) and the item's doubled offset (6, 2) brings it to (0, 0). Depth
  // is left unscaled.
  FocusTo({(f.x + c.x - i.x) * k, (f.y + c.y - i.y) * k, f.z}, {s.x * k, s.y * k, s.z}, true);
}

// Relies on the base that FocusIn recorded.
void ObjectActionItem::FocusOut() { FocusTo(basePos, baseScale, false); }

void ObjectActionItem::FocusTo(Vec3 position, Vec3 scale, bool focused) {
  Object* focus = objectFocus.get();
  if (!focus) {
    warnMissing("objectFocus");
    return;
  }
  busy = true;
  const engine::Handle<Object> self(&object());
  // The callback is copied first, so it stays valid even if it replaces onFocusStart or destroys
  // the item. Both objects are checked again afterwards.
  if (auto cb = onFocusStart) cb(instanceId());
  if (!self || !objectFocus) return;
  engine::AnimArgs a;
  a.time = kFocusTime;
  a.ease = engine::EaseType::easeInOutSine;
  engine::anim::scaleTo(focus, scale, a);
  // Set after the scale tween has started, so only the move reports the end and FocusToComplete
  // runs once per zoom.
  a.onComplete = "FocusToComplete";
  a.onCompleteArg = focused;
  a.onCompleteTarget = engine::ObjectRef(&object());
  if (!engine::anim::moveTo(focus, position, a)) {
    // Dropped as the same move already running: that one completes for us.
    return;
  }
}

void ObjectActionItem::FocusToComplete(bool focused) {
  // isFocused changes at the end of a zoom, so it still holds the old state while one is running.
  // Both flags are settled before the callback, which may read them or start another zoom.
  isFocused = focused;
  busy = false;
  if (auto cb = onFocusComplete) cb(instanceId(), focused);
}

void ObjectActionItem::SetComplete(bool complete) {
  const bool was = isComplete;
  isComplete = complete;
  show(signMin, complete);
  show(signMax, complete);
  show(hideonMin, !complete);
  show(hideonMax, !complete);
  UpdateComplete(was);
}

void ObjectActionItem::SetComplete(bool completeMin, bool completeMax) {
  const bool was = isComplete;
  // An end counts towards completion only if its setting is on; with both off, isComplete keeps
  // its value. The signs below follow the ends either way.
  if (completeOnMin) isComplete = completeMin;
  if (completeOnMax) isComplete = completeMax;
  show(signMin, completeMin);
  show(signMax, completeMax);
  show(hideonMin, !completeMin);
  show(hideonMax, !completeMax);
  UpdateComplete(was);
}

void ObjectActionItem::UpdateComplete(bool wasComplete) {
  if (isComplete && lockOnComplete) Lock();
  engine::log::debug(object().name() + " isComplete=" + (isComplete ? "True" : "False"));
  // The completion sound plays only on the change from incomplete to complete. Dragging calls this
  // every frame, so the action sound waits until nothing is playing instead of restarting.
  if (isComplete && !wasComplete) {
    if (!onCompleteAudio.empty()) playAudio(onCompleteAudio);
  } else if (!IsAudioPlaying() && !onActionAudio.empty()) {
    playAudio(onActionAudio);
  }
}

void ObjectActionItem::Lock() {
  // Locking both disables the item's collider and, through isLocked, keeps OnFrame from calling
  // UpdateAction.
  if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(false);
  isLocked = true;
}

void ObjectActionItem::UpdateFollowers(Vec2 dv, float da, float rate) {
  // Iterates over a copy, so a change to the list during a call can't break the loop; followers
  // that no longer exist are skipped.
  for (const auto& h : std::vector<engine::Handle<FollowItem>>(followers))
    if (FollowItem* f = h.get()) f->Follow(dv, da, rate);
}

// ---- ObjectActionItem_Move -------------------------------------------------------

float ObjectActionItem_Move::Rate() const {
  const float range = std::fabs(dvMax.y - dvMin.y);
  if (range <= 0) return 0;  // a zero range: no movement, no rate
  // With dvMin.y -2, dvMax.y 2 and dvTotal.y 1 the rate is 1 / 4 = 0.25.
  return std::fabs(dvMax.y - dvTotal.y) / range;
}

void ObjectActionItem_Move::OnFirstFrame() {
  ObjectActionItem::OnFirstFrame();
  if (Object* m = mover.get()) {
    // Offsets are measured from the place the mover has on its first frame.
    moverBasePos = m->localPosition();
  } else {
    warnMissing("mover");
  }
  dvTotal = startFromMax ? dvMax : dvMin;
  UpdateFollowers(dvTotal, 0, Rate());
}

void ObjectActionItem_Move::UpdateAction() {
  if (!isTouched || !touchActive()) {
    // Forgetting the last point makes the next touch start a new stroke, so the handle doesn't
    // jump by the distance between two touches.
    lastTouchPos = NULL_VECTOR2;
    return;
  }
  Object* m = mover.get();
  if (!m) {
    warnMissing("mover");
    return;
  }
  const Vec2 touch = getTouchPoint();
  if (lastTouchPos != NULL_VECTOR2) {
    dvTotal += touch - lastTouchPos;
    // The limits may be given in either order, so they are sorted for std::clamp, which needs low
    // <= high. The total itself is clamped: at 2.5 with limit 3, a step of 1 gives 3, and a step
    // back of 0.5 moves the handle at once.
    dvTotal.x = std::clamp(dvTotal.x, std::min(dvMin.x, dvMax.x), std::max(dvMin.x, dvMax.x));
    dvTotal.y = std::clamp(dvTotal.y, std::min(dvMin.y, dvMax.y), std::max(dvMin.y, dvMax.y));
    m->setLocalPosition(moverBasePos + Vec3(dvTotal, 0));
    engine::log::debug(vecText(touch) + " last=" + vecText(lastTouchPos) + " dvTotal=" + vecText(dvTotal));
  }
  lastTouchPos = touch;
  const engine::Handle<Object> self(&object());
  UpdateFollowers(dvTotal, 0, Rate());
  if (!self) return;
  // Tested on every touched frame, ends included, so sliding out of the band clears completion
  // unless the item has locked.
  SetComplete(dvCompleteFrom.y <= dvTotal.y && dvTotal.y <= dvCompleteTo.y);
}

// ---- ObjectActionItem_Rotation ---------------------------------------------------

void ObjectActionItem_Rotation::UpdateAction() {
  if (!isTouched || !touchActive()) {
    lastTouchPos = NULL_VECTOR2;
    return;
  }
  Object* wheel = rotor.get();
  if (!wheel) {
    warnMissing("rotor");
    return;
  }
  const Vec2 touch = getTouchPoint();
  const Vec2 centre = wheel->position().xy();
  if (lastTouchPos != NULL_VECTOR2) {
    const Vec2 pa = touch - centre, pb = lastTouchPos - centre;
    const float a = std::atan2(pa.y, pa.x) * engine::kRadToDeg;
    float b = std::atan2(pb.y, pb.x) * engine::kRadToDeg;
    // atan2 jumps between 180 and -180 degrees, so the step is brought back to the short way
    // round. From 170 to -170, b becomes -190 and d is 20. From -5 to 5, b becomes 355 and d is
    // -350, which the next correction turns into 10.
    if (signOf(a) != signOf(b)) b += 360 * signOf(a);
    float d = a - b;
    if (std::fabs(d) > 180) d -= 360 * signOf(d);
    angleTotal += d;
    // Without the limit the total goes on past a full turn, so several turns add up.
    if (isLimited) angleTotal = std::clamp(angleTotal, std::min(angleMin, angleMax), std::max(angleMin, angleMax));
  }
  wheel->setRotation(engine::Quat::axisAngle({0, 0, 1}, angleTotal));
  const float range = angleMax - angleMin;
  const engine::Handle<Object> self(&object());
  // With the default range of 360, a total of 90 gives followers the rate 0.25; a zero range gives
  // 0 instead of a division by zero.
  UpdateFollowers({0, 0}, angleTotal, range != 0 ? angleTotal / range : 0);
  if (!self) return;
  SetComplete(angleTotal <= angleMin, angleTotal >= angleMax);
  lastTouchPos = touch;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::FollowItem, engine::Component, "FollowItem") {
  // "type" names the component itself in scene files, so the follow kind goes by "followType".
  t.setting("followType", &game::FollowItem::type);
  // A factor for Move and Rotate; for Animation only its sign matters.
  t.setting("rate", &game::FollowItem::rate);
  t.callWith("SetAnimation", engine::ArgKind::Number,
             [](game::FollowItem& f, const engine::CallArg& a) { f.SetAnimation(static_cast<float>(a.asNumber())); });
}

ENGINE_COMPONENT_NAMED(game::ObjectActionItem, game::TouchObject, "ObjectActionItem") {
  t.setting("scaleFocus", &game::ObjectActionItem::scaleFocus);
  t.setting("objectFocus", &game::ObjectActionItem::objectFocus);
  t.setting("followers", &game::ObjectActionItem::followers);
  // Read by the wheel; the handle is clamped regardless.
  t.setting("isLimited", &game::ObjectActionItem::isLimited);
  t.setting("completeOnMin", &game::ObjectActionItem::completeOnMin);
  t.setting("completeOnMax", &game::ObjectActionItem::completeOnMax);
  t.setting("lockOnComplete", &game::ObjectActionItem::lockOnComplete);
  t.setting("signMin", &game::ObjectActionItem::signMin);
  t.setting("signMax", &game::ObjectActionItem::signMax);
  t.setting("hideonMin", &game::ObjectActionItem::hideonMin);
  t.setting("hideonMax", &game::ObjectActionItem::hideonMax);
  t.setting("onActionAudio", &game::ObjectActionItem::onActionAudio);
  t.setting("onCompleteAudio", &game::ObjectActionItem::onCompleteAudio);
  t.call("FocusIn", &game::ObjectActionItem::FocusIn);
  t.call("FocusOut", &game::ObjectActionItem::FocusOut);
  // FocusTo names this method as a string for its tween, so the two names must match or busy would
  // never be cleared.
  t.call("FocusToComplete", &game::ObjectActionItem::FocusToComplete);
  t.call("Lock", &game::ObjectActionItem::Lock);
  // The cast picks the one-argument overload, since the bare name is ambiguous.
  t.call("SetComplete", static_cast<void (game::ObjectActionItem::*)(bool)>(&game::ObjectActionItem::SetComplete));
}

ENGINE_COMPONENT_NAMED(game::ObjectActionItem_Move, game::ObjectActionItem, "ObjectActionItem_Move") {
  t.setting("mover", &game::ObjectActionItem_Move::mover);
  t.setting("dvMin", &game::ObjectActionItem_Move::dvMin);
  t.setting("dvMax", &game::ObjectActionItem_Move::dvMax);
  t.setting("dvCompleteFrom", &game::ObjectActionItem_Move::dvCompleteFrom);
  t.setting("dvCompleteTo", &game::ObjectActionItem_Move::dvCompleteTo);
  t.setting("startFromMax", &game::ObjectActionItem_Move::startFromMax);
}

ENGINE_COMPONENT_NAMED(game::ObjectActionItem_Rotation, game::ObjectActionItem, "ObjectActionItem_Rotation") {
  t.setting("rotor", &game::ObjectActionItem_Rotation::rotor);
  // Even without isLimited these angles matter: they set the followers' rate and the completion
  // ends.
  t.setting("angleMin", &game::ObjectActionItem_Rotation::angleMin);
  t.setting("angleMax", &game::ObjectActionItem_Rotation::angleMax);
}
