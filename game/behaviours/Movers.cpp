/*
 * Moves objects along straight paths in two ways. PathMover works out a position on each frame,
 * from the clock or from device tilt, and its MoveTo scales the object by its progress and handles
 * passing an end; two subclasses start it differently. ObjectMoveTo instead hands a run to the
 * engine's animations and regains control in onComplete, which restores the base pose and then
 * repeats or reports the end. ObjectMoveToGenerator scatters children and clones and configures an
 * ObjectMoveTo on each.
 */
#include "game/behaviours/Movers.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/Sprite2D.h"
#include "game/framework/SpriteTextureMap2D.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {
// Stream formatting drops trailing zeros: 1.5 prints as 1.5, where std::to_string would give
// 1.500000.
std::string num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
const char* pyBool(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---- ObjectMove / ObjectMoveAccelerator ---------------------------------------

void PathMover::startTiming() {
  // Backdates the start so that a run begins partway along. With moveTime 4 and startPhase 0.25
  // the offset is 1 second, a quarter of the path; a negative phase picks a random point.
  const float offset = startPhase < 0 ? world().random().range(0.0f, moveTime) : startPhase * moveTime;
  startTime = static_cast<float>(world().time()) - offset;
}

void PathMover::CatchMessage(const std::string& message) {
  // Ignored during a run, so a repeated message does not restart it.
  if (!message.empty() && message == startMessage && !onMove) moveStart();
}

void PathMover::OnFrame() {
  const Vec2 path = moveTo - moveFrom;
  // A zero rate selects the timed mode, where the position follows from elapsed time alone and
  // slow frames do not add up to an error. Otherwise tilt adds a step to the current position.
  if (accelerationRate == 0) {
    if (!onMove) return;
    if (moveTime <= 0) {
      // A run of no time is over at once; with loop it would start over every frame, so it stops.
      if (!warnedTime_) {
        engine::log::warning("ObjectMove: " + object().name() + " has moveTime " + num(moveTime) +
                             "; the run ends at once");
        warnedTime_ = true;
      }
      const Vec3 p = object().localPosition();
      // Picks the same resting place that MoveTo uses after passing the end: moveTo for an
      // accelerator without loop, moveFrom otherwise.
      object().setLocalPosition({accelerator() && !loop ? moveTo.x : moveFrom.x,
                                 accelerator() && !loop ? moveTo.y : moveFrom.y, p.z});
      onMove = false;
      if (!accelerator() && !finishSent_) {
        finishSent_ = true;
        SendMessage(onFinishMessage);
      }
      return;
    }
    const float t = static_cast<float>(world().time()) - startTime;
    // The fraction is deliberately not capped, because overshoot is how MoveTo notices the end.
    // From x 0 to 10 in 2 seconds, an elapsed 2.1 gives 10.5.
    const Vec2 p = moveFrom + path * (t / moveTime);
    MoveTo(p.x, p.y);
    return;
  }
  // Tilt mode.
  if (halted_) return;
  // Guards the division below. This mode does not look at onMove; only halted_ stops it, until the
  // next moveStart.
  if (moveTime <= 0) {
    if (!warnedTime_) {
      engine::log::warning("ObjectMove: " + object().name() + " has moveTime " + num(moveTime) +
                           " in tilt mode; it does not move");
      warnedTime_ = true;
    }
    return;
  }
  // Speed per unit of acceleration, separately for x and y. A path of 10 along x with rate 2 and
  // moveTime 5 gives 4 units per second, or 0.08 for a frame of 0.02 seconds at acceleration 1.
  const Vec2 v = path * (accelerationRate / moveTime);
  const Vec3 acc = world().service<engine::Input>().acceleration();
  const float dt = static_cast<float>(world().deltaTime());
  const Vec3 step{v.x * acc.x * dt, v.y * acc.y * dt, 0};
  const Vec3 p = object().localPosition() + step;
  MoveTo(p.x, p.y, step.normalized());
}

void PathMover::MoveTo(float tx, float ty) { MoveTo(tx, ty, Vec3(moveTo - moveFrom).normalized()); }

void PathMover::MoveTo(float tx, float ty, Vec3 /*moveDir*/) {
  const float z = object().localPosition().z;
  object().setLocalPosition({tx, ty, z});
  const Vec2 path = moveTo - moveFrom;
  const float length = path.length();
  const Vec2 pos{tx, ty};
  // Progress for the scale, as distance from moveFrom over path length. Halfway with scaleFrom 1
  // and scaleTo 2 gives 1.5 times scl. A path of no length counts as 0, which avoids dividing by
  // zero.
  const float f = length < 1e-5f ? 0.0f : (pos - moveFrom).length() / length;
  object().setLocalScale(scl * (scaleFrom + f * (scaleTo - scaleFrom)));
  if (length < 1e-5f) return;  // a path of no length has no ends to pass

  // Where the point lies along the path: 0 at moveFrom, length at moveTo.
  const Vec2 dir = path / length;
  // Projects the point onto the path, so sideways drift, possible in tilt mode, does not count. On
  // a path from (0,0) to (10,0) the point (10.5,3) gives 10.5 and is past the end.
  const float s = (pos.x - moveFrom.x) * dir.x + (pos.y - moveFrom.y) * dir.y;
  const bool beyondEnd = s > length;
  const bool beforeStart = !beyondEnd && s < 0;
  if (!beyondEnd && !beforeStart) return;

  const std::string prefix = beyondEnd ? "stopTo: pos.x=" : "stopFrom: pos.x=";
  engine::log::info(prefix + num(tx) + ", moveTo.x=" + num(moveTo.x) + ", moveFrom.x=" + num(moveFrom.x));
  // Restarts the clock; otherwise a looping timed run would compute a point past the end again on
  // the next frame.
  startTime = static_cast<float>(world().time());
  // Passing one end wraps to the opposite one. An accelerator without loop stays at the end it
  // passed.
  Vec2 place = beyondEnd ? moveFrom : moveTo;
  if (accelerator() && !loop) place = beyondEnd ? moveTo : moveFrom;
  object().setLocalPosition({place.x, place.y, z});
  if (!loop) {
    onMove = false;
    // Clearing onMove stops only the timed mode, so tilt mode needs a flag of its own.
    if (accelerationRate != 0) halted_ = true;
  }
  if (!accelerator()) {
    engine::log::info(std::string("stopTo: onMove=") + pyBool(onMove) + " loop=" + pyBool(loop));
    // Sent once for each stop, not on every later step.
    if (!onMove && !finishSent_) {
      finishSent_ = true;
      SendMessage(onFinishMessage);
    }
  }
}

void ObjectMove::OnCreated() {
  // scl and startPos must be recorded before moveStart, which writes both back to the object.
  scl = object().localScale();
  startPos = Vec3(moveFrom, object().localPosition().z);
  if (startFromAwake) moveStart();
}

void ObjectMove::moveStart() {
  object().setLocalScale(scl);
  object().setLocalPosition(startPos);
  startTiming();
  onMove = true;
  halted_ = false;
  // Allows the new run to send its own finish message.
  finishSent_ = false;
}

void ObjectMoveAccelerator::OnCreated() {
  if (startFromAwake) {
    moveStart();
  } else {
    // Waits at the start of the path, keeping its depth.
    const float z = object().localPosition().z;
    object().setLocalPosition({moveFrom.x, moveFrom.y, z});
  }
}

// MoveTo multiplies by scl, so this fixes the size that scaleFrom and scaleTo refer to.
void ObjectMoveAccelerator::OnFirstFrame() { scl = object().localScale(); }

// Leaves the object where it stands, unlike ObjectMove. In timed mode the next frame places it on
// the path anyway; in tilt mode it carries on from its current position.
void ObjectMoveAccelerator::moveStart() {
  startTiming();
  onMove = true;
  halted_ = false;
  finishSent_ = false;
  engine::log::info("==== " + object().name() + " moveStart!");
}

// ---- ObjectMoveTo ------------------------------------------------------------------

void ObjectMoveTo::initBase() {
  // Records the pose that onComplete and the reset message return to. Callers test baseInited
  // first, so a later start from partway along does not replace it.
  basePos = object().localPosition();
  baseScale = object().localScale();
  baseInited = true;
}

void ObjectMoveTo::OnFirstFrame() {
  if (!baseInited) initBase();
  // A phase outside 0 to 1 asks for a random one.
  if (startPhase < 0 || startPhase > 1) startPhase = world().random().range(0.0f, 1.0f);
  // Shifts only the object and not basePos, so later runs cover the whole way. With a moveVector
  // of 10 along x, phase 0.3 starts 3 units along.
  if (startPhase > 0) object().setLocalPosition(basePos + moveVector * startPhase);
  if (startOnAwake) activateOnTap();
}

void ObjectMoveTo::onTapAction() {
  if (activated) return;
  if (!baseInited) initBase();
  activated = true;
  const Vec3 target = basePos + moveVector;
  const float length = moveVector.length();
  float dt = 0;
  if (length < 1e-5f) {
    // No offset to cover: the run is over at once (at the next animation update).
    if (!warnedVector_) {
      engine::log::warning("ObjectMoveTo: " + object().name() + " has no moveVector; its runs end at once");
      warnedVector_ = true;
    }
  } else {
    // Scales the time to the distance left, which keeps the speed the same from any starting
    // point. With moveTime 4, length 10 and 7 units left, the run takes 2.8 seconds.
    dt = moveTime * Vec3::distance(object().localPosition(), target) / length;
  }
  Go(target, Vec3::scale(baseScale, scaleTo), dt);
}

void ObjectMoveTo::Go(Vec3 target, Vec3 targetScale, float dt) {
  // Written as a negation so that NaN also becomes 0, along with negative times.
  if (!(dt > 0)) dt = 0;
  engine::AnimArgs move;
  move.time = dt;
  move.ease = easeType == EaseType::easeInExpo ? engine::EaseType::easeInExpo : engine::EaseType::linear;
  move.local = true;
  // Looked up by name, so it must match the registration of onComplete below.
  move.onComplete = "onComplete";
  engine::anim::moveTo(&object(), target, move);
  // Takes over the time, easing and local space of the move. The callback is cleared so that only
  // the position animation ends the run; a move of 2 seconds gets a scale change of 1.9.
  engine::AnimArgs scale = move;
  scale.time = 0.95 * dt;
  scale.onComplete.clear();
  engine::anim::scaleTo(&object(), targetScale, scale);
}

void ObjectMoveTo::onComplete() {
  // Must be cleared before the loop restarts, because onTapAction refuses a run while it is set.
  activated = false;
  // The scale animation ends a little earlier, yet on a long frame in the same
  // update; stopped here it cannot overwrite the base scale afterwards.
  engine::anim::of(&object()).stop(&object(), engine::AnimKind::Scale);
  // Back to the base pose even without loop, so the object does not stay at its target after a
  // run.
  object().setLocalPosition(basePos);
  object().setLocalScale(baseScale);
  if (loop) {
    // Starting the next run may lead to this object's deletion, so the handle is checked before
    // the loop message is sent.
    const engine::Handle<Object> self(&object());
    activateOnTap();
    if (self) SendMessage(onLoopMessage);
  } else {
    SendMessage(onCompleteMessage);
  }
}

void ObjectMoveTo::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  // Starts an idle mover or resumes a paused one; during a moving run the message has no effect.
  if (message == messageToStart) {
    if (!activated) activateOnTap();
    else if (movePaused) MoveUnpause();
  }
  // A run of no time that still ends in onComplete. With loop set, a reset therefore starts a new
  // run, and otherwise it sends onCompleteMessage.
  if (message == messageToReset) Go(basePos, baseScale, 0);
  if (message == messageToPause) MovePause();
}

void ObjectMoveTo::MovePause() {
  // Tells the start message to resume this run.
  movePaused = true;
  engine::anim::pause(&object());
}

void ObjectMoveTo::MoveUnpause() {
  movePaused = false;
  engine::anim::resume(&object());
}

// Pauses the animations without setting movePaused, so a start message does not resume a frozen
// run.
void ObjectMoveTo::onFreeze() { engine::anim::pause(&object()); }
void ObjectMoveTo::onUnfreeze() { engine::anim::resume(&object()); }

void ObjectMoveTo::Update_This() {
  if (frozen) engine::log::debug(object().name() + " frozen");
}

// ---- ObjectMoveToGenerator --------------------------------------------------------

void ObjectMoveToGenerator::OnCreated() {
  if (startOnAwake) startMove();
}

void ObjectMoveToGenerator::CatchMessage(const std::string& message) {
  // Only the message is limited to the first start; a direct call of startMove runs again.
  if (!message.empty() && message == messageToStart && !started) startMove();
}

void ObjectMoveToGenerator::startMove() {
  started = true;
  // A copy, because cloning below adds to the real child list and would disturb both the indexes
  // and the iteration.
  const std::vector<Object*> children = object().children();
  const int count = static_cast<int>(children.size());
  // `number` is a minimum. With 5 wanted and 3 children, two clones are added; with 2 wanted, the
  // 3 children are all used and none is removed.
  const int n = std::max(number, count);
  engine::Random& rnd = world().random();
  for (int i = 0; i < n; ++i) {
    Object* item = i < count ? children[static_cast<size_t>(i)] : getRandomClone();
    if (!item) break;  // nothing to clone (logged)
    // Scatters symmetrically around the generator, so x lies between -range.x and range.x.
    const float x = -range.x * rnd.range(-1.0f, 1.0f);
    const float y = range.y * rnd.range(-1.0f, 1.0f);
    item->setLocalPosition({x, y, 0});
    // Reuses a mover that the item or its source already has and overwrites the settings below.
    // They need to be in place by the mover's first frame, where startPhase and startOnAwake are
    // read.
    auto* mover = item->getOrAddComponent<ObjectMoveTo>();
    mover->moveVector = moveVector;
    mover->scaleTo = scaleTo;
    mover->messageToStart = messageToStart;
    mover->messageToReset = messageToReset;
    mover->loop = loop;
    mover->startPhase = startPhase;
    mover->startOnAwake = startOnAwake;
    // Drawn per item, so the items travel at different speeds.
    mover->moveTime = rnd.range(moveTimeMin, moveTimeMax);
  }
}

// Draws from the current children, so clones made earlier in the same run can be copied too.
// Returns null when there is nothing to copy or cloning fails, and startMove then stops adding
// items.
Object* ObjectMoveToGenerator::getRandomClone() {
  const auto& children = object().children();
  if (children.empty()) {
    if (!warnedEmpty_) {
      engine::log::warning("ObjectMoveToGenerator: " + object().name() + " has no child to clone");
      warnedEmpty_ = true;
    }
    return nullptr;
  }
  const int count = static_cast<int>(children.size());
  Object* source = children[static_cast<size_t>(count > 1 ? world().random().below(count) : 0)];
  Object* copy = world().clone(source, nullptr);
  if (!copy) return nullptr;
  // Placed and turned in world space first, then attached with its placement kept, so the clone
  // starts aligned with the generator. startMove afterwards replaces its local position.
  copy->setPosition(object().position());
  copy->setRotation(object().rotation());
  copy->setParent(&object(), true);
  // Redraws one component at most; the texture map takes precedence over the plain sprite.
  if (auto* atlas = copy->getComponent<SpriteTextureMap2D>()) atlas->Redraw();
  else if (auto* quad = copy->getComponent<Sprite2D>()) quad->Redraw();
  return copy;
}

}  // namespace game

namespace {
// A pointer to an inherited field has the base class in its type, even when written through the
// derived class. The cast gives t.setting a member pointer of the registered component's own type.
template <class D, class B, class M>
M D::*as(M B::*member) {
  return static_cast<M D::*>(member);
}
}  // namespace

ENGINE_COMPONENT_NAMED(game::ObjectMove, game::ObjBase, "ObjectMove") {
  using D = game::ObjectMove;
  using P = game::PathMover;
  t.setting("onFinishMessage", as<D>(&P::onFinishMessage));
  t.setting("startMessage", as<D>(&P::startMessage));
  t.setting("startFromAwake", as<D>(&P::startFromAwake));
  t.setting("loop", as<D>(&P::loop));
  t.setting("frontAndBack", as<D>(&P::frontAndBack));
  t.setting("moveFrom", as<D>(&P::moveFrom));
  t.setting("moveTo", as<D>(&P::moveTo));
  t.setting("scaleFrom", as<D>(&P::scaleFrom));
  t.setting("scaleTo", as<D>(&P::scaleTo));
  t.setting("moveTime", as<D>(&P::moveTime));
  t.setting("accelerationRate", as<D>(&P::accelerationRate));
  t.setting("startPhase", as<D>(&P::startPhase));
  t.setting("onMove", as<D>(&P::onMove));
  t.setting("startTime", as<D>(&P::startTime));
  t.setting("scl", as<D>(&P::scl));
  t.setting("startPos", as<D>(&P::startPos));
  t.callWith("moveStart", engine::ArgKind::None, [](D& d, const engine::CallArg&) { d.moveStart(); });
}

ENGINE_COMPONENT_NAMED(game::ObjectMoveAccelerator, game::ObjBase, "ObjectMoveAccelerator") {
  using D = game::ObjectMoveAccelerator;
  using P = game::PathMover;
  // Omits startPos, which this class's moveStart does not use.
  t.setting("startMessage", as<D>(&P::startMessage));
  t.setting("startFromAwake", as<D>(&P::startFromAwake));
  t.setting("loop", as<D>(&P::loop));
  t.setting("frontAndBack", as<D>(&P::frontAndBack));
  t.setting("moveFrom", as<D>(&P::moveFrom));
  t.setting("moveTo", as<D>(&P::moveTo));
  t.setting("scaleFrom", as<D>(&P::scaleFrom));
  t.setting("scaleTo", as<D>(&P::scaleTo));
  t.setting("moveTime", as<D>(&P::moveTime));
  t.setting("accelerationRate", as<D>(&P::accelerationRate));
  t.setting("startPhase", as<D>(&P::startPhase));
  t.setting("onMove", as<D>(&P::onMove));
  t.setting("startTime", as<D>(&P::startTime));
  t.setting("scl", as<D>(&P::scl));
  t.callWith("moveStart", engine::ArgKind::None, [](D& d, const engine::CallArg&) { d.moveStart(); });
}

ENGINE_COMPONENT_NAMED(game::ObjectMoveTo, game::TouchObject, "ObjectMoveTo") {
  using D = game::ObjectMoveTo;
  t.setting("startOnAwake", &D::startOnAwake);
  t.setting("messageToStart", &D::messageToStart);
  t.setting("messageToReset", &D::messageToReset);
  t.setting("messageToPause", &D::messageToPause);
  t.setting("moveVector", &D::moveVector);
  t.setting("scaleTo", &D::scaleTo);
  t.setting("moveTime", &D::moveTime);
  t.setting("loop", &D::loop);
  t.setting("startPhase", &D::startPhase);
  t.setting("onCompleteMessage", &D::onCompleteMessage);
  t.setting("onLoopMessage", &D::onLoopMessage);
  t.setting("easeType", &D::easeType);
  // The base pose and run state are settings as well, so a scene can supply a base; with
  // baseInited true it is kept and not read from the object.
  t.setting("basePos", &D::basePos);
  t.setting("baseScale", &D::baseScale);
  t.setting("baseInited", &D::baseInited);
  t.setting("activated", &D::activated);
  t.setting("movePaused", &D::movePaused);
  t.call("initBase", &D::initBase);
  t.call("MovePause", &D::MovePause);
  t.call("MoveUnpause", &D::MoveUnpause);
  t.call("onComplete", &D::onComplete);
}

ENGINE_COMPONENT_NAMED(game::ObjectMoveToGenerator, game::ObjBase, "ObjectMoveToGenerator") {
  using D = game::ObjectMoveToGenerator;
  t.setting("range", &D::range);
  t.setting("number", &D::number);
  t.setting("startOnAwake", &D::startOnAwake);
  t.setting("messageToStart", &D::messageToStart);
  t.setting("messageToReset", &D::messageToReset);
  t.setting("moveVector", &D::moveVector);
  t.setting("scaleTo", &D::scaleTo);
  t.setting("moveTimeMin", &D::moveTimeMin);
  t.setting("moveTimeMax", &D::moveTimeMax);
  t.setting("loop", &D::loop);
  t.setting("startPhase", &D::startPhase);
  // If set to true beforehand, it blocks the start message but not startOnAwake.
  t.setting("started", &D::started);
  t.call("startMove", &D::startMove);
}
