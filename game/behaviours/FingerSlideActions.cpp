/*
 * Turns the position of the first finger into movement, an opening door, messages or the end of a
 * hint. Most components here poll TouchObject's static queries each frame: they note where the
 * finger went down, measure how far it has moved since, act past a threshold, and forget the start
 * when it lifts. The door is driven by callbacks instead: onTouchAction() arms it,
 * onGlobalSlideAction() judges the swipe and Update_This() disarms it. Sending a message can
 * destroy the sender, so code that goes on afterwards first checks a handle to its own object.
 */
#include "game/behaviours/FingerSlideActions.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// NULL_VECTOR2 is the "no finger" value, so callers test this before they use a touch position.
bool touching() { return TouchObject::getTouchPointScreen() != TouchObject::NULL_VECTOR2; }
// Lies between -180 and 180, with 0 to the right: {0, 5} gives 90 and {0, -5} gives -90.
float directionDegrees(Vec2 v) { return std::atan2(v.y, v.x) * engine::kRadToDeg; }
}  // namespace

// ---- ObjectFollowFinger -----------------------------------------------------------

void ObjectFollowFinger::OnFirstFrame() {
  // Home is stored once, in local coordinates, so a finger that catches the object halfway through
  // its glide doesn't move home to that spot.
  startPos = object().localPosition();
  started = startOnAwake;
}

void ObjectFollowFinger::CatchMessage(const std::string& message) {
  if (message == messageToStart) started = true;
}

void ObjectFollowFinger::OnFrame() {
  if (!started) return;
  if (touching()) {
    isDrag = true;
    // A glide home may still be running from the last release; left alive, it would pull against
    // the finger.
    engine::anim::stop(&object());
    const Vec2 p = TouchObject::getTouchPoint();
    object().setLocalPosition({p.x, p.y, object().localPosition().z});
    return;
  }
  // isDrag is still true only in the first frame after the lift, so the glide is started once and
  // not restarted every idle frame.
  if (!isDrag) return;
  isDrag = false;
  engine::AnimArgs a;
  a.time = kReturnTime;
  a.local = true;
  engine::anim::moveTo(&object(), startPos, a);
}

// ---- ObjectDoor -----------------------------------------------------------------------

void ObjectDoor::OnFirstFrame() {
  // The clip leaves the inherited audioAction and is played from audioOpen when the door opens. A
  // touch alone then has no clip in audioAction.
  audioOpen = audioAction;
  audioAction = {};
}

// A door without a collider counts as disabled, so it can't be opened by a swipe.
bool ObjectDoor::colliderEnabled() const {
  const auto* c = object().getComponent<engine::Collider>();
  return c && c->enabled();
}

void ObjectDoor::onTouchAction() {
  // Repeated touch calls during one drag keep the first point, from which the whole swipe is
  // measured.
  if (isDrug) return;
  isDrug = true;
  firstTouchPos = getTouchPoint();
}

void ObjectDoor::Update_This() {
  if (isDrug && getTouchPoint().length() > kNoTouchDistance) isDrug = false;
}

// Judges the whole displacement since the touch, not the delta passed in. Opening switches the
// collider off, and the collider check then turns away further slides.
void ObjectDoor::onGlobalSlideAction(Vec2) {
  if (!isDrug || !colliderEnabled()) return;
  const Vec2 v = getTouchPoint() - firstTouchPos;
  if (v.length() < toActionLength) return;
  float a = directionDegrees(v);
  // Brings a negative angle into the range of a positive setting: with slideDirection 270, a
  // downward swipe of -90 becomes 270 and d is 0.
  if (slideDirection > 0 && a < 0) a += 360;
  const float d = std::fabs(slideDirection - a);
  std::ostringstream line;
  line << "onSlideAction: dir=" << a << ", slideDir=" << slideDirection << ", d=" << d;
  engine::log::debug(line.str());
  if (d >= kDirectionTolerance) return;
  opened_ = true;
  const engine::Handle<engine::Object> self(&object());
  SendMessage(onSlideMessage);
  // A receiver of the message may have destroyed the door; without this check the animation would
  // run on a dead object.
  if (!self) return;
  engine::AnimArgs args;
  args.time = openTime > 0 ? openTime : 0;
  engine::anim::scaleTo(&object(), scaleTo, args);
  if (auto* c = object().getComponent<engine::Collider>()) c->setEnabled(false);
  playAudioClip(audioOpen);
}

// ---- ObjectOnSlideAction ------------------------------------------------------------------

void ObjectOnSlideAction::OnFrame() {
  if (!touching()) {
    startPos = TouchObject::NULL_VECTOR2;
    return;
  }
  const Vec2 p = TouchObject::getTouchPoint();
  if (startPos == TouchObject::NULL_VECTOR2) {
    startPos = p;
    return;
  }
  const Vec2 d = p - startPos;
  // Each axis is tested alone and a 0 turns that axis off. With the default {100, 0}, a move of
  // 100 to the left or right fires and vertical movement is ignored.
  const bool fire = (slideSize.x != 0 && std::fabs(d.x) >= std::fabs(slideSize.x)) ||
                    (slideSize.y != 0 && std::fabs(d.y) >= std::fabs(slideSize.y));
  if (!fire) return;
  const engine::Handle<engine::Object> self(&object());
  SendMessage(onSlideMessage);
  if (!self) return;
  // Runs a copy, so the function stays alive even if the callback replaces onSlideAction or
  // destroys this component.
  if (auto action = onSlideAction) action();
  if (!self) return;
  if (onSlideDestroy) Delete();
}

// ---- ObjectOnSlideMessage -----------------------------------------------------------------

void ObjectOnSlideMessage::Update_This() {
  // An empty message switches the component off; activateOnce relies on this after the first send.
  if (onSlideMessage.empty()) return;
  if (!touching()) {
    firstTouchPos = NULL_VECTOR2;
    return;
  }
  const Vec2 p = getTouchPoint();
  if (firstTouchPos == NULL_VECTOR2) {
    firstTouchPos = p;
    dslide = 0;
    return;
  }
  const Vec2 d = p - firstTouchPos;
  float e = std::fabs(slideDirection - directionDegrees(d));
  if (e > 180) e -= 180;
  if (e >= kDirectionTolerance) return;
  dslide += d.length();
  if (dslide < toActionLength) return;
  // The text is copied before activateOnce clears the member, and all state is reset before
  // sending, so nothing here is touched once receivers have run.
  const std::string message = onSlideMessage;
  if (activateOnce) onSlideMessage.clear();
  dslide = 0;
  firstTouchPos = NULL_VECTOR2;
  SendMessage(message);
}

// ---- HelperMove ---------------------------------------------------------------------------

void HelperMove::OnFrame() {
  if (isHided) return;
  if (!touching()) {
    isTouched = false;
    return;
  }
  const Vec2 p = TouchObject::getTouchPoint();
  if (!isTouched) {
    isTouched = true;
    firstTouchPos = {p.x, p.y, 0};
  }
  // The one-way modes count only movement in their own direction. For TopToDown, a finger going
  // from y 300 to y 180 gives 120, past the default 100, while moving up gives 0.
  float c = 0;
  switch (moveDir) {
    case MoveDir::Horizontal: c = std::fabs(p.x - firstTouchPos.x); break;
    case MoveDir::Vertical: c = std::fabs(p.y - firstTouchPos.y); break;
    case MoveDir::LeftToRight: c = std::max(0.0f, p.x - firstTouchPos.x); break;
    case MoveDir::RightToLeft: c = std::max(0.0f, firstTouchPos.x - p.x); break;
    case MoveDir::TopToDown: c = std::max(0.0f, firstTouchPos.y - p.y); break;
    case MoveDir::DownToTop: c = std::max(0.0f, p.y - firstTouchPos.y); break;
    // A value outside the enum hides the hint at the first touch.
    default: c = std::numeric_limits<float>::max(); break;
  }
  if (c >= distToHide) Hide();
}

void HelperMove::Hide() {
  if (isHided) return;
  // Set before the fade starts, so later frames or calls can't start a second one.
  isHided = true;
  engine::AnimArgs a;
  a.time = kHideTime;
  a.onComplete = "OnHideComplete";
  engine::anim::fadeTo(&object(), 0, a);
}

void HelperMove::OnHideComplete() { world().destroy(&object()); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectFollowFinger, game::ObjBase, "ObjectFollowFinger") {
  t.setting("startOnAwake", &game::ObjectFollowFinger::startOnAwake);
  t.setting("messageToStart", &game::ObjectFollowFinger::messageToStart);
}

ENGINE_COMPONENT_NAMED(game::ObjectDoor, game::TouchObject, "ObjectDoor") {
  t.setting("onSlideMessage", &game::ObjectDoor::onSlideMessage);
  t.setting("toActionLength", &game::ObjectDoor::toActionLength);
  t.setting("slideDirection", &game::ObjectDoor::slideDirection);
  t.setting("scaleTo", &game::ObjectDoor::scaleTo);
  t.setting("openTime", &game::ObjectDoor::openTime);
}

ENGINE_COMPONENT_NAMED(game::ObjectOnSlideAction, game::ObjBase, "ObjectOnSlideAction") {
  t.setting("onSlideMessage", &game::ObjectOnSlideAction::onSlideMessage);
  t.setting("slideSize", &game::ObjectOnSlideAction::slideSize);
  t.setting("onSlideDestroy", &game::ObjectOnSlideAction::onSlideDestroy);
}

ENGINE_COMPONENT_NAMED(game::ObjectOnSlideMessage, game::TouchObject, "ObjectOnSlideMessage") {
  t.setting("onSlideMessage", &game::ObjectOnSlideMessage::onSlideMessage);
  t.setting("toActionLength", &game::ObjectOnSlideMessage::toActionLength);
  t.setting("slideDirection", &game::ObjectOnSlideMessage::slideDirection);
  t.setting("activateOnce", &game::ObjectOnSlideMessage::activateOnce);
}

ENGINE_COMPONENT_NAMED(game::HelperMove, engine::Component, "HelperMove") {
  t.setting("moveDir", &game::HelperMove::moveDir);
  t.setting("distToHide", &game::HelperMove::distToHide);
  t.call("Hide", &game::HelperMove::Hide);
  // This name has to match the onComplete string in Hide(); it's how the end of the fade leads to
  // the object's removal.
  t.call("OnHideComplete", &game::HelperMove::OnHideComplete);
}
