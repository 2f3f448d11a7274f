/*
 * Plays a walk in runs between shadows, where the time spent running costs health. Init checks the
 * scene's references, lays out the road segments and builds a chain of shadows. OnTap starts two
 * animations of equal length, one for the walker and one for the road; Update_This drains the
 * health meanwhile, and OnMoveComplete refills it and checks for the win. startRunTime ties them
 * together: negative while the walker stands, otherwise the time from which the health drains.
 * inert_ switches all three off when the scene is incomplete.
 */
#include "game/games/arcade/GameSandWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {
std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

void GameSandWalk::Init() {
  touchPoint = TouchObject::NULL_VECTOR2;
  // Names the first thing found missing. The later code uses these references without testing them
  // again, so a new required reference belongs in this chain too.
  std::string missing;
  if (!walker) missing = "walker";
  else if (!roadContainer) missing = "road container";
  else if (!progress || !progressFail || !walkerProgress) missing = "bars \"progress\", \"progressFail\" and \"walkerProgress\"";
  else if (shadowProtos.empty() || !segProto || !segFirstProto || !segLastProto) missing = "shadow and road pictures";
  else if (!(reach() > 0) || !(segHeight > 0)) missing = "positive reach and segment height";
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the walker stays in the shade");
    inert_ = true;
    return;
  }
  progress->Init(static_cast<int>(std::nearbyint(roadLength)), 0);
  health = static_cast<float>(healthMax);
  walkerProgress->Init(healthMax, static_cast<float>(healthMax));
  // WayLen measures from this point, so it has to be stored before the first run.
  walkerBasePos = walker->object().localPosition();
  SetGlowRange(walker->object().position(), true);
  failCount = 0;
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  rndShadows = std::make_unique<Randomizer>(static_cast<int>(shadowProtos.size()));
  InitSegs();
  InitShadows();
}

void GameSandWalk::setTrigger(engine::Animator* a, const char* trigger) {
  if (a) a->setTrigger(trigger);
}

void GameSandWalk::SetGlowRange(Vec3 pos, bool enabled) {
  engine::Animator* glow = glowRange.get();
  if (!glow) return;
  setTrigger(glow, enabled ? "idle" : "hide");
  // Scales the picture until its radius equals the reach. By default the reach is 300 * 100 / 30 =
  // 1000, so a picture 512 wide is scaled by 2000 / 512, about 3.9.
  const float s = glowRangeDiameter > 0 ? 2 * reach() / glowRangeDiameter : 1;
  glow->object().setLocalScale({s, s, s});
  glow->object().setPosition(pos);
}

void GameSandWalk::InitSegs() {
  const float z = segProto->position().z;
  for (Object* o : {segProto.get(), segFirstProto.get(), segLastProto.get()}) o->setActive(false);
  // A length of 10000 with segments of 700 gives 15 middle pieces. With the first and last pieces
  // the loop lays 17, at heights from 0 down to -11200.
  const int n = static_cast<int>(std::ceil(roadLength / segHeight));
  for (int i = 0; i <= n + 1; ++i) {
    // The end pieces are the scene's own objects and are moved into place; just the middle piece
    // is cloned, and its template stays hidden.
    Object* seg = i == 0 ? segFirstProto.get() : i == n + 1 ? segLastProto.get() : world().clone(segProto.get(), nullptr);
    seg->setParent(roadContainer.get(), false);
    seg->setLocalPosition({0, -static_cast<float>(i) * segHeight, z});
    seg->setActive(true);
    auto* touch = seg->getOrAddComponent<TouchObject>();
    // The tap callback carries no position, which is why keepTouchPoint records one separately.
    touch->onTapActionExtern = engine::bindWeak(this, &GameSandWalk::OnTap);
  }
}

// Builds the chain downwards from the walker. Each pass places a "correct" shadow within reach of
// the previous one and a "wrong" one at the same height, then goes on from the correct one. The
// walker's local position serves as a point in the road container, so the walker must share that
// container's coordinates.
void GameSandWalk::InitShadows() {
  for (auto& p : shadowProtos)
    if (Object* o = p.get()) o->setActive(false);
  Vec3 p = walker->object().localPosition();
  const float d = reach();
  engine::log::info("maxDist=" + std::to_string(d));
  const RecordLevel* level = GetCurrLevel();
  const int fails = level ? ACCOUNT::GetFailsInRow(level->id) : 0;
  auto& rnd = world().random();
  const float screenW = static_cast<float>(world().service<engine::Input>().screenWidth());
  // The test looks at the last correct shadow, so the chain ends with one at or beyond roadLength
  // in height.
  while (std::fabs(p.y) < roadLength) {
    // After more than two fails in a row the hops get shorter: with a reach of 1000 they are 600
    // to 800 long instead of 750 to 900.
    const float r = fails <= 2 ? rnd.range(0.75f * d, 0.9f * d) : rnd.range(0.6f * d, 0.8f * d);
    const float k = rnd.range(0.5f, 1);
    // k is the downward share of the hop, and dx makes up the rest so that the full distance is r:
    // for r = 800 and k = 0.6, dy is 480 and dx 640. At least half of each hop goes down, so the
    // loop comes to an end.
    const float dy = r * k;
    const float dx = std::sqrt(std::max(0.0f, r * r - dy * dy));
    // The hop goes left from the right half and right otherwise, which keeps the chain around the
    // middle.
    const Vec3 correct{p.x > 0 ? p.x - dx : p.x + dx, p.y - dy, p.z};
    Object* c = CreateShadow(correct, "correct-");
    if (!c) return;
    const Vec3 cw = c->position();
    const Vec3 pw = roadContainer->transformPoint(p);
    const float h = pw.y - cw.y;
    // Solves for the sideways distance that puts the wrong shadow 1.5 reaches from the previous
    // one, given the height difference h. The max guards the root against a negative value.
    const float m = std::sqrt(std::max(0.0f, 1.5f * d * 1.5f * d - h * h));
    // The wrong shadow is set off to the side opposite the correct one.
    const float s = cw.x - pw.x >= 0 ? 1.0f : -1.0f;
    const float w = pw.x - m * s;
    // The sideways position is held to 0.375 of the screen width on either side, 384 for a width
    // of 1024, so that the shadow stays in view.
    const float x = (w < 0 ? -1.0f : 1.0f) * std::min(0.375f * screenW, std::fabs(w));
    CreateShadow(roadContainer->inverseTransformPoint({x, cw.y, cw.z}), "wrong-");
    const float was = p.y;
    p = c->localPosition();
    engine::log::info("pos=" + str(p) + " dy=" + std::to_string(p.y - was));
  }
}

// Clones a randomly picked template into the road container, taking just x and y from pos.
// rndShadows must exist by then, so Init creates it before InitShadows. An empty template
// reference gives null, which ends the chain.
Object* GameSandWalk::CreateShadow(Vec3 pos, const std::string& namePrefix) {
  Object* proto = shadowProtos[static_cast<size_t>(rndShadows->GetRandom())].get();
  if (!proto) return nullptr;
  Object* s = world().clone(proto, roadContainer.get());
  // The shadow keeps the depth of its picture in the scene, behind the walker and the heads-up display.
  s->setLocalPosition({pos.x, pos.y, proto->localPosition().z});
  s->setActive(true);
  s->setName(namePrefix + proto->name());
  shadows.emplace_back(s);
  return s;
}

void GameSandWalk::keepTouchPoint() {
  if (!TouchObject::isGlobalTouch()) return;
  // In the frame the finger lifts there is no point any more: the last one stays.
  const Vec2 p = TouchObject::getTouchPoint();
  // Coordinates of 1e7 or more are not taken as a touch, so touchPoint keeps its last usable
  // value.
  if (std::fabs(p.x) < 1e7f && std::fabs(p.y) < 1e7f) touchPoint = p;
}

// Compares positions in the world, since the shadows move with the scrolling road. Shadows that
// are gone are skipped, a tie keeps the earlier one, and -1 means there is none. There is no
// distance limit, so a far-off tap still picks a shadow.
int GameSandWalk::GetNearestIndex(Vec2 pos) const {
  int best = -1;
  float bestD = 0;
  for (size_t i = 0; i < shadows.size(); ++i) {
    const Object* s = shadows[i].get();
    if (!s) continue;
    const Vec3 p = s->position();
    const float d = std::hypot(p.x - pos.x, p.y - pos.y);
    if (best < 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

float GameSandWalk::WayLen() const {
  return walker ? std::fabs(walkerBasePos.y - walker->object().localPosition().y) : 0;
}

// ---- Runs ----------------------------------------------------------------------------

void GameSandWalk::OnTap() {
  // A tap during a run is ignored: the walker cannot change its target halfway.
  if (inert_ || startRunTime >= 0 || !IsRunning()) return;
  keepTouchPoint();
  const int i = GetNearestIndex(touchPoint);
  if (i < 0) return;
  startRunTime = world().time();
  Object* w = &walker->object();
  // The shadow's and the walker's local positions are compared directly, which again relies on
  // both sharing the road's coordinates.
  const Vec3 t = shadows[static_cast<size_t>(i)]->localPosition();
  const Vec3 from = w->localPosition();
  const float d = std::hypot(t.x - from.x, t.y - from.y);
  // The speed is constant, so distance decides the cost: 900 units at 300 take 3 seconds and, at
  // 30 health a second, leave 10 of 100.
  const double time = d / walkerSpeed;
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  a.local = true;
  engine::anim::moveTo(w, {t.x, t.y, from.z}, a);
  setTrigger(walker.get(), "run");
  SetGlowRange(w->position(), false);

  Object* road = roadContainer.get();
  engine::AnimArgs r = a;
  r.local = false;
  // Just the road's animation reports its end, so OnMoveComplete runs once per run. The target is
  // named because the animation sits on the road while the method belongs to this object.
  r.onComplete = "OnMoveComplete";
  r.onCompleteTarget = engine::ObjectRef(&object());
  // The road moves against the walker by the same height in the same time: a run 480 down lifts
  // the road by 480, and the walker stays level on the screen.
  engine::anim::moveTo(road, road->position() - Vec3{0, t.y - from.y, 0}, r);
  Lookups::playRequired(*this, walkerWalkAudio, "walkerWalkAudio");
  engine::log::info("MoveTo: " + str(t) + " index=" + std::to_string(i));
}

void GameSandWalk::Update_This() {
  if (inert_ || !IsRunning()) return;
  keepTouchPoint();
  if (startRunTime < 0) return;
  const double now = world().time();
  // Health is worked out from the time elapsed, not reduced frame by frame, so the frame rate does
  // not affect it. After 2 seconds of the default drain 40 of 100 is left.
  health = std::max(0.0f, static_cast<float>(healthMax - (now - startRunTime) * healthDecSpeed));
  walkerProgress->SetCount(health);
  progress->SetCount(WayLen());
  if (health > 0) return;
  health = static_cast<float>(healthMax);
  // Restarting the clock lets the same run go on from full health, so a long enough run can cost
  // several mistakes.
  startRunTime = now;
  ++failCount;
  progressFail->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  playAudio(walkerFailAudio);
  if (failCount >= maxFailCount) {
    finished = true;
    // Both animations have to stop: a road left moving would scroll on under a standing walker and
    // still call OnMoveComplete.
    engine::anim::stop(&walker->object());
    engine::anim::stop(roadContainer.get());
    setTrigger(walker.get(), "idle-sand");
    GameFail();
  }
  engine::log::info("failCount=" + std::to_string(failCount));
}

void GameSandWalk::OnMoveComplete() {
  if (inert_) return;
  health = static_cast<float>(healthMax);
  walkerProgress->SetCount(static_cast<float>(healthMax));
  setTrigger(walker.get(), "idle-shadow");
  SetGlowRange(walker->object().position(), true);
  // A tap nearest the shadow the walker already stands in gives a run of almost no length, and the
  // stop sound is left out for runs of half a second or less.
  if (world().time() - startRunTime > 0.5) Lookups::playRequired(*this, walkerStopAudio, "walkerStopAudio");
  if (IsRunning() && WayLen() >= roadLength) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  }
  // Reset after the sound test, which still needs the start time. From here on a new tap is
  // accepted and the drain rests.
  startRunTime = -1;
  progress->SetCount(WayLen());
  engine::log::info("OnMoveComplete");
}

int GameSandWalk::currStars() { return StarRules::byMistakes(failCount, maxFailCount, StarRules::OneStar::Always); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSandWalk, game::Game, "GameSandWalk") {
  using T = game::GameSandWalk;
  t.setting("progress", &T::progress);
  t.setting("progressFail", &T::progressFail);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("roadLength", &T::roadLength);
  t.setting("healthMax", &T::healthMax);
  t.setting("healthDecSpeed", &T::healthDecSpeed);
  t.setting("walker", &T::walker);
  t.setting("walkerSpeed", &T::walkerSpeed);
  t.setting("walkerProgress", &T::walkerProgress);
  t.setting("walkerWalkAudio", &T::walkerWalkAudio);
  t.setting("walkerStopAudio", &T::walkerStopAudio);
  t.setting("walkerFailAudio", &T::walkerFailAudio);
  t.setting("roadContainer", &T::roadContainer);
  t.setting("shadowProtos", &T::shadowProtos);
  t.setting("segProto", &T::segProto);
  t.setting("segFirstProto", &T::segFirstProto);
  t.setting("segLastProto", &T::segLastProto);
  t.setting("segHeight", &T::segHeight);
  t.setting("glowRange", &T::glowRange);
  t.setting("glowRangeDiameter", &T::glowRangeDiameter);
  // OnTap gives this name to the road's animation. If the two differ, startRunTime is never reset
  // and no further tap is accepted.
  t.call("OnMoveComplete", &T::OnMoveComplete);
}
