/*
 * Changes an object's alpha over time in four ways: blinking, a fade computed from the clock, a
 * fade built from engine animations, and timed hiding with a shift in position. ObjectFade works
 * out its alpha anew on each update, while ObjectBlink and ObjectFadeTween run one engine fade per
 * step and start the next from its completion call. ObjectHideUnhide waits on world times in its
 * update and then starts a fade and a move together. Completion handlers are given to the engine
 * as strings, so each has to be registered under that same name in the tables at the end.
 */
#include "game/behaviours/ObjectFades.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Tintable.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

namespace game {

namespace {

bool hasRenderer(const engine::Object* o) { return o->getComponent<engine::Tintable>() != nullptr; }

void enableCollider(engine::Object* o, bool on) {
  if (auto* c = o->getComponent<engine::Collider>()) c->setEnabled(on);
}

}  // namespace

// ---- ObjectBlink -----------------------------------------------------------

void ObjectBlink::OnFirstFrame() {
  // A blink begun before the first frame has already stored alphaMax and may have dimmed the
  // object, so reading the alpha again here could record a dimmed value as the top.
  if (!started) alphaMax = GetAlpha();
}

// Walks down to the topmost renderers and fades each of them. completionGiven is shared by the
// whole recursion, so just one fade per step reports back; otherwise onFadeComplete would run once
// per renderer and count too many blinks.
void ObjectBlink::fadeTree(engine::Object* o, float target, double time, bool& completionGiven) {
  if (hasRenderer(o)) {
    // The engine's fade covers this object's descendants too.
    engine::AnimArgs args;
    args.time = time;
    if (!completionGiven) {
      args.onComplete = "onFadeComplete";
      // The fade may run on a descendant, but the handler belongs to this component's object.
      args.onCompleteTarget = &object();
      completionGiven = true;
    }
    engine::anim::fadeTo(o, target, args);
    return;
  }
  for (engine::Object* c : o->children()) fadeTree(c, target, time, completionGiven);
}

// A blink is one step down and one step up, hence the half. With blinkTime 2 and blinkCount 4 a
// step lasts 0.25, and the eight steps fill the 2 seconds.
void ObjectBlink::fadeStep(float target) {
  // A zero count or time makes every step end at once, not divide by zero.
  const double time = blinkTime > 0 ? blinkTime * 0.5 / blinkCount : 0.0;
  bool given = false;
  fadeTree(&object(), target, time, given);
}

void ObjectBlink::StartBlink() {
  if (blinkCount <= 0) {
    // No blinks to make: fading down would leave the object dimmed for good.
    engine::log::warningOnce("ObjectBlink on " + object().name() + ": blinkCount is " +
                             std::to_string(blinkCount) + ", nothing to blink");
    return;
  }
  if (alphaMax < 0) alphaMax = GetAlpha();  // started before the first frame
  started = true;
  fadeStep(alphaMin);
}

void ObjectBlink::onTapAction() {
  if (!started && !ignoreTap) StartBlink();
}

void ObjectBlink::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart && !started) StartBlink();
}

// The alpha reached tells which step has ended: at alphaMax a whole blink is done, below it only
// the way down. With blinkCount 2 the steps run down, up (count 1), down, up (count 2), and then
// started is cleared. With loop the count restarts at 0 and the next step down follows.
void ObjectBlink::onFadeComplete() {
  const float a = GetAlpha();
  if (a >= alphaMax) ++count;
  if (count >= blinkCount) {
    count = 0;
    if (!loop) started = false;
  }
  if (started) fadeStep(a >= alphaMax ? alphaMin : alphaMax);
}

// ---- ObjectFade ------------------------------------------------------------

void ObjectFade::OnFirstFrame() {
  // Applied even when the fade waits for a tap or message, so the object already rests at its low
  // end.
  if (fadeUpFirst) setAlpha(alphaMin);
  if (startOnAwake) Go();
}

// Restarts the cycle from the current world time. A random phase moves the start into the past by
// up to one cycle, so objects started together don't fade in step; later loops begin at the full
// cycle start.
void ObjectFade::Go() {
  startPhaseTime = world().time();
  if (randomStartPhase) startPhaseTime -= world().random().range(0.0f, static_cast<float>(dT()));
  stop = false;
  started = true;
}

void ObjectFade::onTapAction() {
  // A tap during a running fade is ignored, but one after it has finished starts it again.
  if ((started && !stop) || blockTapAction) return;
  Go();
}

void ObjectFade::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart && (!started || stop)) activateOnTap();
}

void ObjectFade::Update_This() {
  if (!started || stop) return;
  const double c = dT();
  const double t = world().time() - startPhaseTime;
  float value;
  if (t < c && fadeTime > 0) {
    // The sine goes from 0 to 1 over fadeTime and back to 0 by twice that, so one formula serves
    // both the one-way and the return fade. Rising from alphaMin 0 to alphaMax 1 with fadeTime 2,
    // t = 1 gives sin(pi/4), about 0.71, and t = 2 gives 1.
    const double x = t * std::numbers::pi / (2.0 * fadeTime);
    const double s = fadeUpFirst ? std::sin(x) : 1.0 - std::sin(x);
    value = static_cast<float>(alphaMin + (alphaMax - alphaMin) * s);
  } else {
    // A one-way fade ends opposite to where it began, a return fade ends where it began. The exact
    // end value is assigned rather than computed, which is what lets the equality tests below pick
    // the message.
    const bool endsHigh = oneWay ? fadeUpFirst : !fadeUpFirst;
    value = endsHigh ? alphaMax : alphaMin;
    // A receiver of the message may destroy this object, so the handle is checked after each send
    // before any member is touched again.
    engine::Handle<ObjectFade> self(this);
    if (value == alphaMax && !messageRiseFinish.empty()) SendMessage(messageRiseFinish);
    if (!self) return;
    if (value == alphaMin && !messageFadeFinish.empty()) SendMessage(messageFadeFinish);
    if (!self) return;
    if (loop)
      startPhaseTime = world().time();
    else
      stop = true;
  }
  setAlpha(value);
}

void ObjectFade::applyAlpha(engine::Object* o, float a, bool deep) {
  for (engine::Tintable* tint : o->getComponents<engine::Tintable>()) {
    engine::Color col = tint->color();
    col.a = a;
    tint->setColor(col);
  }
  if (minColliderAplpha > 0) enableCollider(o, a >= minColliderAplpha);
  if (deep)
    for (engine::Object* c : o->children()) applyAlpha(c, a, true);
}

void ObjectFade::setAlpha(float a) {
  // Only the lower bound is clamped; values above 1 pass through.
  alpha = std::max(0.0f, a);
  applyAlpha(&object(), alpha, fadeChilds);
}

// ---- ObjectFadeTween -------------------------------------------------------

namespace {
// The alpha of the first renderer down the first-child chain; false for none.
bool lookupAlpha(const engine::Object* o, float& out) {
  // Follows first children only, so a renderer under a later sibling is not found, although
  // fadeTree does reach it.
  for (; o; o = o->children().empty() ? nullptr : o->children().front())
    if (auto* t = o->getComponent<engine::Tintable>()) {
      out = t->color().a;
      return true;
    }
  return false;
}
}  // namespace

float ObjectFadeTween::getAlpha() const {
  float a = 1;
  return lookupAlpha(&object(), a) ? a : 1.0f;
}

void ObjectFadeTween::OnFirstFrame() {
  if (fadeUpFirst && alphaMin >= 0) SetAlpha(alphaMin);
  if (startOnAwake) StartFade();
}

void ObjectFadeTween::StartFade() {
  fadeCount = 0;
  isBack = false;
  startFadeStep();
}

// Unlike the blink, each topmost renderer reports its completion here, tagged with the step's
// serial so that fadeComplete can tell repeats and late calls apart.
void ObjectFadeTween::fadeTree(engine::Object* o, float target) {
  if (hasRenderer(o)) {
    engine::AnimArgs args;
    args.time = std::max(0.0f, fadeTime);
    args.ease = engine::EaseType::linear;
    args.onComplete = "fadeComplete";
    args.onCompleteArg = serial_;
    args.onCompleteTarget = &object();
    engine::anim::fadeTo(o, target, args);
    return;
  }
  for (engine::Object* c : o->children()) fadeTree(c, target);
}

void ObjectFadeTween::startFadeStep() {
  started = true;
  float a = getAlpha();
  currAlpha = a;
  // A negative limit means "use the alpha found at the first step"; it is stored, so later steps
  // keep the same limit.
  if (alphaMax < 0) alphaMax = a;
  if (alphaMin < 0) alphaMin = a;
  if (fadeUpFirst && a > alphaMin) {
    SetAlpha(alphaMin);
    a = alphaMin;
  }
  // Heads for the limit farther from the current alpha, and for alphaMax on a tie. With limits 0.2
  // and 1, an alpha of 0.9 is 0.1 from the top and 0.7 from the bottom, so it fades to 0.2.
  const float target = std::fabs(a - alphaMax) < std::fabs(a - alphaMin) ? alphaMin : alphaMax;
  // Raised before the fades are made, so they carry the new number and completions of earlier
  // steps no longer match.
  ++serial_;
  fadeTree(&object(), target);
}

// Decides what follows a finished step. Without loop or oneWay, isBack separates the way out from
// the way back, and fadeCount grows only on the way back: fadeCountMax 2 gives four steps. Values
// of 1 or less still give one full round trip.
void ObjectFadeTween::fadeComplete(int serial) {
  if (!started) return;
  // Every renderer's fade of one step completes; the first counts.
  if (serial != serial_ || serial == handledSerial_) return;
  handledSerial_ = serial;
  currAlpha = getAlpha();
  if (disableColliderOnTransparent) enableCollider(&object(), currAlpha > 0);
  if (loop) {
    startFadeStep();
  } else if (oneWay) {
    stopFade();
  } else if (!isBack) {
    startFadeStep();
  } else {
    ++fadeCount;
    if (fadeCount < fadeCountMax)
      startFadeStep();
    else
      stopFade();
  }
  // Flipped after every handled step, also after stopFade has cleared it; StartFade resets it, so
  // a new run begins on the way out.
  isBack = !isBack;
  lastCompleteTime = world().time();
}

// Ends the chain of steps without halting the engine fade in progress. Its completion is then
// dropped, by the started test or, after a restart, by its old serial.
void ObjectFadeTween::stopFade() {
  engine::log::debug("stop fade");
  isBack = false;
  fadeCount = 0;
  started = false;
}

void ObjectFadeTween::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  if (message == messageToStart && !started) StartFade();
  if (message == messageToStop) stopFade();
}

// ---- ObjectHideUnhide ------------------------------------------------------

void ObjectHideUnhide::setCollider(bool on) { enableCollider(&object(), on); }

void ObjectHideUnhide::OnFirstFrame() {
  // Has to be read before makeInvisible sets the alpha to 0, since makeVisible fades back to this
  // value.
  alphaMax = GetAlpha();
  if (hideFirst) makeInvisible(0);
  if (startOnAwake) Play();
}

// The wait before showing is the time spent hidden, so it draws from the invisible range;
// getNextInvisibleTime draws from the visible one in the same way.
double ObjectHideUnhide::getNextVisibleTime() {
  return world().time() + world().random().range(invisibleTimeMin, invisibleTimeMax);
}

double ObjectHideUnhide::getNextInvisibleTime() {
  return world().time() + world().random().range(visibleTimeMin, visibleTimeMax);
}

// Fades out while shifting by hideVector, which makeVisible subtracts again. The two have to
// alternate, or the object would drift from its place. Without a duration everything is applied at
// once, collider included, because no completion call will follow.
void ObjectHideUnhide::makeInvisible(float dt) {
  engine::Object& o = object();
  if (dt <= 0) {
    SetAlpha(0);
    o.setLocalPosition(o.localPosition() + hideVector);
    setCollider(false);
    return;
  }
  engine::AnimArgs args;
  args.time = dt;
  args.ease = engine::EaseType::linear;
  // Only the fade reports completion, not the move, so the collider is switched once. It stays on
  // during the fade out and returns only when the fade in has ended.
  args.onComplete = "makeInvisibleComplete";
  engine::anim::fadeTo(&o, 0, args);
  engine::AnimArgs move;
  move.time = dt;
  move.ease = engine::EaseType::linear;
  move.local = true;  // hideVector is a shift in the parent's space
  engine::anim::moveTo(&o, o.localPosition() + hideVector, move);
}

void ObjectHideUnhide::makeVisible(float dt) {
  engine::Object& o = object();
  engine::AnimArgs args;
  args.time = std::max(0.0f, dt);
  args.ease = engine::EaseType::linear;
  args.onComplete = "makeVisibleComplete";
  engine::anim::fadeTo(&o, alphaMax, args);
  engine::AnimArgs move;
  move.time = std::max(0.0f, dt);
  move.ease = engine::EaseType::linear;
  move.local = true;
  engine::anim::moveTo(&o, o.localPosition() - hideVector, move);
}

void ObjectHideUnhide::makeVisibleComplete() { setCollider(true); }
void ObjectHideUnhide::makeInvisibleComplete() { setCollider(false); }

void ObjectHideUnhide::Play() {
  // Both times are negative only before the first start. A later Play keeps the pending time, and
  // since that is a world time, one that passed during a stop takes effect on the next update.
  if (nextVisibleTime < 0 && nextInvisibleTime < 0) {
    if (hideFirst)
      nextVisibleTime = getNextVisibleTime() + fadeTime;
    else
      nextInvisibleTime = getNextInvisibleTime();
  }
  stopped = false;
}

void ObjectHideUnhide::Stop() {
  stopped = true;
  engine::anim::stop(&object());
}

void ObjectHideUnhide::Update_This() {
  if (stopped) return;
  const double now = world().time();
  if (nextVisibleTime > 0 && now >= nextVisibleTime) {
    nextVisibleTime = -1;
    // fadeTime is added so that the visible period counts from the end of the fade. With fadeTime
    // 1 and a range of 2 to 3, showing at time 10 sets the next hiding between 13 and 14, after
    // the move has ended.
    nextInvisibleTime = getNextInvisibleTime() + fadeTime;
    makeVisible(fadeTime);
  } else if (nextInvisibleTime > 0 && now >= nextInvisibleTime) {
    nextInvisibleTime = -1;
    nextVisibleTime = getNextVisibleTime() + fadeTime;
    makeInvisible(fadeTime);
  }
}

void ObjectHideUnhide::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) Play();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectBlink, game::TouchObject, "ObjectBlink") {
  using C = game::ObjectBlink;
  t.setting("messageToStart", &C::messageToStart);
  t.setting("blinkTime", &C::blinkTime);
  t.setting("blinkCount", &C::blinkCount);
  t.setting("alphaMin", &C::alphaMin);
  t.setting("loop", &C::loop);
  t.setting("ignoreTap", &C::ignoreTap);
  t.setting("started", &C::started);
  t.setting("count", &C::count);
  t.setting("alphaMax", &C::alphaMax);
  t.call("StartBlink", &C::StartBlink);
  // Called by name when a fade ends, so this string has to match the one set in fadeTree.
  t.call("onFadeComplete", &C::onFadeComplete);
}

ENGINE_COMPONENT_NAMED(game::ObjectFade, game::TouchObject, "ObjectFade") {
  using C = game::ObjectFade;
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("loop", &C::loop);
  t.setting("fadeChilds", &C::fadeChilds);
  t.setting("fadeTime", &C::fadeTime);
  t.setting("messageToStart", &C::messageToStart);
  t.setting("messageFadeFinish", &C::messageFadeFinish);
  t.setting("messageRiseFinish", &C::messageRiseFinish);
  t.setting("alphaMin", &C::alphaMin);
  t.setting("alphaMax", &C::alphaMax);
  t.setting("fadeUpFirst", &C::fadeUpFirst);
  t.setting("oneWay", &C::oneWay);
  t.setting("blockTapAction", &C::blockTapAction);
  t.setting("randomStartPhase", &C::randomStartPhase);
  t.setting("minColliderAplpha", &C::minColliderAplpha);
  t.setting("alpha", &C::alpha);
  t.setting("startPhaseTime", &C::startPhaseTime);
  t.setting("stop", &C::stop);
  t.setting("started", &C::started);
  t.call("Go", &C::Go);
  t.call("setAlpha", &C::setAlpha);
}

ENGINE_COMPONENT_NAMED(game::ObjectFadeTween, game::TouchObject, "ObjectFadeTween") {
  using C = game::ObjectFadeTween;
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("loop", &C::loop);
  t.setting("fadeCountMax", &C::fadeCountMax);
  t.setting("fadeTime", &C::fadeTime);
  t.setting("messageToStart", &C::messageToStart);
  t.setting("messageToStop", &C::messageToStop);
  t.setting("alphaMin", &C::alphaMin);
  t.setting("alphaMax", &C::alphaMax);
  t.setting("fadeUpFirst", &C::fadeUpFirst);
  t.setting("oneWay", &C::oneWay);
  t.setting("disableColliderOnTransparent", &C::disableColliderOnTransparent);
  t.setting("started", &C::started);
  t.setting("currAlpha", &C::currAlpha);
  t.setting("isBack", &C::isBack);
  t.setting("fadeCount", &C::fadeCount);
  t.setting("lastCompleteTime", &C::lastCompleteTime);
  t.call("StartFade", &C::StartFade);
  t.call("stopFade", &C::stopFade);
  // Receives the step serial passed as onCompleteArg; the name has to match the one in fadeTree.
  t.call("fadeComplete", &C::fadeComplete);
}

ENGINE_COMPONENT_NAMED(game::ObjectHideUnhide, game::TouchObject, "ObjectHideUnhide") {
  using C = game::ObjectHideUnhide;
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("messageToStart", &C::messageToStart);
  t.setting("visibleTimeMin", &C::visibleTimeMin);
  t.setting("visibleTimeMax", &C::visibleTimeMax);
  t.setting("invisibleTimeMin", &C::invisibleTimeMin);
  t.setting("invisibleTimeMax", &C::invisibleTimeMax);
  t.setting("fadeTime", &C::fadeTime);
  t.setting("hideVector", &C::hideVector);
  t.setting("hideFirst", &C::hideFirst);
  t.setting("nextVisibleTime", &C::nextVisibleTime);
  t.setting("nextInvisibleTime", &C::nextInvisibleTime);
  t.setting("alphaMax", &C::alphaMax);
  t.setting("stopped", &C::stopped);
  t.call("Play", &C::Play);
  t.call("Stop", &C::Stop);
  // The cast selects the overload without parameters, as the name alone would be ambiguous with
  // the one taking a duration.
  t.call("makeVisible", static_cast<void (C::*)()>(&C::makeVisible));
  t.call("makeInvisible", static_cast<void (C::*)()>(&C::makeInvisible));
  t.call("makeVisibleComplete", &C::makeVisibleComplete);
  t.call("makeInvisibleComplete", &C::makeInvisibleComplete);
}
