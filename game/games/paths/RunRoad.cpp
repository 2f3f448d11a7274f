/*
 * Runs an endless road from a short queue of segment copies. setUpRoad fills the queue; startSegs
 * then slides each copy one slot back, and the arrival of the last one calls updateSegs, which
 * replaces the front copy by a new one at the end and starts the next cycle. Each refill also
 * rebuilds the tag lists that collideObjs and missObjs search and take entries out of. The first
 * and last way serve as the near and far edge, from which a height is turned into scale and z.
 */
#include "game/games/paths/RunRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectAnimationPlayer.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

float distXY(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

engine::AnimArgs linear(double seconds) {
  engine::AnimArgs a;
  a.time = seconds;
  a.ease = engine::EaseType::linear;
  return a;
}

// An object without a collider is not counted as switched off, so it can still be hit when
// hitNeedsCollider is set.
bool colliderOff(Object* o) {
  auto* c = o->getComponent<engine::Collider>();
  return c && !c->enabled();
}

}  // namespace

void RunRoad::inert(const std::string& why) {
  inert_ = true;
  engine::log::warningOnce(object().name() + ": " + why + "; the game does nothing");
}

double RunRoad::timeNow() const { return world().time(); }

Object* RunRoad::walkerObject() const { return walker ? &walker->object() : nullptr; }

// ---- Set-up ----------------------------------------------------------------------

bool RunRoad::setUpRoad() {
  if (ways.size() < 2) {
    inert("the road needs at least two \"ways\", it has " + std::to_string(ways.size()));
    return false;
  }
  // The smallest gap between neighbouring ways is kept, because collideObjs uses half of it as the
  // height band of a hit.
  for (size_t k = 1; k < ways.size(); ++k) {
    const float d = distXY(ways[k - 1], ways[k]);
    waysDist = k == 1 ? d : std::min(waysDist, d);
  }
  Object* w = findWithNameDeep(walkerName);
  auto* player = w ? w->getComponent<ObjectAnimationPlayer>() : nullptr;
  if (!player) {
    inert("no walker \"" + walkerName + "\" with an ObjectAnimationPlayer");
    return false;
  }
  walker = player;
  walkerScaleBase = w->localScale();

  Object* container = findWithNameDeep(segsContainerName);
  if (!container || container->children().empty()) {
    inert("no segment prototypes below \"" + segsContainerName + "\"");
    return false;
  }
  for (Object* proto : std::vector<Object*>(container->children())) {
    // The z is corrected on the prototypes before the first copy is made, so makeSeg need not
    // repeat it.
    if (depthZ)
      for (Object* c : proto->children())
        if (c->tag() == obstaclesTag || c->tag() == bonusTag) c->setPosition(correctPos(c->position()));
    proto->setActive(false);
    segsProto.emplace_back(proto);
  }
  // Both randomizers come before refreshSegs, whose first fill already draws from rndSegs.
  rndSegs.emplace(static_cast<int>(segsProto.size()));
  rndObstacleAudios.emplace(static_cast<int>(onObstacleAudios.size()));
  refreshSegs();
  roadReady_ = true;
  return true;
}

// ---- Depth -------------------------------------------------------------------------

float RunRoad::getRate(Vec3 p) const {
  if (ways.size() < 2) return 0;
  const float y0 = ways.front().y, yLast = ways.back().y;
  if (y0 == yLast) return 0;
  // With ways from y -200 to 100, a point at -50 gives -150 / -300 = 0.5. Points outside the ways
  // are not clamped.
  return (y0 - p.y) / (y0 - yLast);
}

float RunRoad::getRate() const {
  Object* w = walkerObject();
  return w ? getRate(w->position()) : 0;
}

Vec3 RunRoad::correctPos(Vec3 p) const {
  if (ways.size() < 2) return p;
  const float z0 = ways.front().z, zLast = ways.back().z;
  return {p.x, p.y, z0 + getRate(p) * (zLast - z0)};
}

// ---- Segments ----------------------------------------------------------------------

int RunRoad::nextSegIndex() { return rndSegs ? rndSegs->GetRandom() : 0; }

Object* RunRoad::makeSeg(int index, int slot) {
  Object* proto = segsProto.at(static_cast<size_t>(index)).get();
  Object* first = segsProto.front().get();
  if (!proto || !first) return nullptr;
  Object* copy = world().clone(proto, first->parent());
  copy->setActive(true);
  // Parent and rotation come from the first prototype whichever one is copied, so all copies line
  // up. With segsDist 1000 in x, slots 0 to 3 lie at -1000, 0, 1000 and 2000.
  copy->setLocalRotation(first->localRotation());
  copy->setLocalPosition(getSegPos(slot));
  return copy;
}

void RunRoad::refreshSegs() {
  if (segsProto.empty()) return;
  if (segs.empty()) {
    // The road opens with two copies of prototype 0. The other two are drawn directly from
    // rndSegs, so a subclass's nextSegIndex has a say only from the first replacement on.
    for (int i = 0; i < kCopies; ++i) segs.emplace_back(makeSeg(i < 2 ? 0 : rndSegs->GetRandom(), i));
  } else {
    if (Object* old = segs.front().get()) {
      // The animation is stopped first, so no move is left running on an object being deleted.
      engine::anim::stop(old);
      Delete(old);
    }
    segs.erase(segs.begin());
    // After the erase, the remaining copies stand at slots 0 to 2, matching their indexes, and the
    // new one takes the free slot 3. startSegs relies on this match of index and slot.
    segs.emplace_back(makeSeg(nextSegIndex(), kCopies - 1));
  }
  findTagged();
}

void RunRoad::findTagged() {
  auto tagged = [this](const std::string& tag) {
    std::vector<engine::Handle<Object>> out;
    for (Object* o : world().findAllWithTag(tag)) out.emplace_back(o);
    return out;
  };
  // The search covers the whole world, so an object taken out of a list by a hit is listed again
  // at the next refill if it still exists with its tag.
  items = tagged(itemsTag);
  obstacles = tagged(obstaclesTag);
  bonuses = tagged(bonusTag);
}

void RunRoad::startSegs() {
  // The floor keeps the division below from meeting zero or a negative speed. A slot length of
  // 1000 at speed 250 makes a cycle of 4 seconds.
  const float v = std::max(kSpeedFloor, segSpeed());
  onCycleStart(v);
  startSegs(segsDist.length() / v);
}

void RunRoad::startSegs(double seconds) {
  for (int i = 0; i < static_cast<int>(segs.size()); ++i) {
    Object* s = segs[static_cast<size_t>(i)].get();
    if (!s) continue;
    engine::AnimArgs a = linear(seconds);
    a.local = true;
    // Only the last copy reports its arrival, so a cycle leads to one updateSegs and not four.
    if (i == kCopies - 1) {
      a.onComplete = "updateSegs";
      a.onCompleteTarget = &object();
    }
    engine::anim::moveTo(s, getSegPos(i - 1), a);
  }
}

void RunRoad::updateSegs() {
  // Returning here breaks the chain of cycles; the road then stands still until startSegs is
  // called again.
  if (!started || finished || HasEnded()) return;
  refreshSegs();
  startSegs();
}

void RunRoad::stopSegs() {
  for (auto& h : segs)
    if (Object* s = h.get()) engine::anim::stop(s);
}

// ---- Hits --------------------------------------------------------------------------

bool RunRoad::collideObjs(std::vector<engine::Handle<Object>>& list, const std::function<void(Object&)>& action,
                          float radius) {
  Object* w = walkerObject();
  if (!w) return false;
  const Vec3 at = w->position();
  for (auto& h : list) {
    Object* o = h.get();
    if (!o || (hitNeedsCollider && colliderOff(o))) continue;
    const Vec3 p = o->position();
    // The band keeps objects on a neighbouring way out even when the radius would reach them: ways
    // 60 apart allow less than 30 in height, whatever the radius.
    if (std::fabs(p.y - at.y) < waysDist * 0.5f && distXY(p, at) < radius) {
      // The entry is emptied before the action runs, so the same entry cannot count twice. The
      // search ends after one hit, which leaves further hits to later calls.
      h = {};
      action(*o);
      return true;
    }
  }
  return false;
}

bool RunRoad::missObjs(std::vector<engine::Handle<Object>>& list, const std::function<void(Object&)>& action) {
  Object* w = walkerObject();
  // Misses are judged only on a road that runs purely along x.
  if (!w || segsDist.y != 0 || segsDist.z != 0 || segsDist.x == 0) return false;
  const float back = segsDist.x > 0 ? -1.0f : 1.0f;  // the way the road runs
  for (auto& h : list) {
    Object* o = h.get();
    if (!o) continue;
    const float dx = o->position().x - w->position().x;
    // With segsDist.x positive and itemRadius 50, an object at dx -120 is missed, one at -90 is
    // not yet, and one at +120 is still ahead.
    if (dx != 0 && (dx > 0 ? 1.0f : -1.0f) == back && std::fabs(dx) > 2 * itemRadius) {
      h = {};
      action(*o);
      return true;
    }
  }
  return false;
}

void RunRoad::fadeOut(Object& obj, bool linearEase) {
  engine::AnimArgs a;
  a.time = 0.5;
  if (linearEase) a.ease = engine::EaseType::linear;
  engine::anim::fadeTo(&obj, 0, a);
}

void RunRoad::flyAway(Object& obj) {
  engine::anim::moveTo(&obj, obj.position() + Vec3{0, 300, 0}, linear(0.5));
  fadeOut(obj);
}

void RunRoad::playObstacleAudio() {
  if (onObstacleAudios.empty()) {
    engine::log::warningOnce(object().name() + ": the list \"onObstacleAudios\" is empty; nothing plays");
    return;
  }
  playAudio(onObstacleAudios[static_cast<size_t>(rndObstacleAudios->GetRandom())]);
}

double RunRoad::ownSoundLeft() {
  engine::SoundSource* s = GetAudioSource();
  if (!s || !s->isPlaying()) return 0;
  return std::max(0.0, s->clipLength() - s->time());
}

// ---- A gliding walker ------------------------------------------------------------------

void RunRoad::addWalkerBody() {
  Object* w = walkerObject();
  if (!w) return;
  auto* body = w->getComponent<engine::Rigidbody>();
  // A body that came with the scene keeps its own constraints and gravity.
  if (!body) {
    body = w->addComponent<engine::Rigidbody>();
    engine::Rigidbody::Constraints c;
    c.positionZ = c.rotationX = c.rotationY = true;
    body->setConstraints(c);
    body->useGravity = false;
  }
  walkerRigid = engine::Handle<engine::Rigidbody>(body);
}

void RunRoad::correctWalkerPlace() {
  Object* w = walkerObject();
  if (!w || ways.size() < 2) return;
  const float rate = getRate();
  const float s = depthScale(rate);
  w->setLocalScale({walkerScaleBase.x * s, walkerScaleBase.y * s, walkerScaleBase.z * s});
  const float y0 = ways.front().y, yLast = ways.back().y;
  Vec3 p = w->position();
  if (p.y <= y0 || p.y >= yLast) {
    // Stops dead at the edge; a push back onto the road in this frame goes on.
    if (engine::Rigidbody* b = walkerRigid.get()) {
      const float vy = b->velocity().y;
      // At the near edge an upward speed of 80 is kept and a downward one is zeroed; at the far
      // edge it is the reverse. Without this test a push could never lift the walker off an edge.
      const bool inward = (p.y <= y0 && vy > 0 && p.y < yLast) || (p.y >= yLast && vy < 0 && p.y > y0);
      if (!inward) b->setVelocity({0, 0, 0});
    }
    p.y = std::max(y0, std::min(yLast, p.y));
  }
  const float z0 = ways.front().z, zLast = ways.back().z;
  w->setPosition({p.x, p.y, z0 + rate * (zLast - z0)});
}

void RunRoad::pushWalker(int dir, float impulse, bool throughContainer) {
  engine::Rigidbody* b = walkerRigid.get();
  if (!b || inert_ || HasEnded()) return;
  // The push shrinks with the walker: at the far way with walkerScaleFar 0.5, an impulse of 100
  // becomes 50.
  Vec3 up{0, static_cast<float>(dir) * impulse * depthScale(getRate()), 0};
  // Subtracting the transformed origin removes the container's position and leaves only its
  // rotation and scale in the push.
  if (Object* container = throughContainer ? findWithNameDeep(segsContainerName) : nullptr)
    up = container->transformPoint(up) - container->transformPoint({0, 0, 0});
  b->addForce(up, engine::ForceMode::Impulse);
}

void RunRoad::gameWinDelay() {
  // Cleared before the wait, so updateSegs starts no new cycle meanwhile; a cycle already under
  // way still runs out.
  started = false;
  const double delay = std::max(0.5, ownSoundLeft());
  // The weak binding keeps the delayed call from reaching a game destroyed during the wait.
  waitSeconds(delay, engine::bindWeak(this, &RunRoad::gameOver));
}

void RunRoad::recoverWalker() {
  ObjectAnimationPlayer* w = walker.get();
  // A hit clip asked for and not started yet has not ended either.
  if (!w || HasEnded() || w->GetPlayingIndex() == 0 || w->IsPlaying() || !w->itemsList.empty()) return;
  // A hit at 10 s with recoverDelay 1.5 holds the run clip back until after 11.5 s; a delay of 0
  // skips this test.
  if (recoverDelay > 0 && timeNow() - lastObstacleBumpTime <= recoverDelay) return;
  w->Play(0);
}

}  // namespace game

// The names are the keys by which scene data sets the fields. depthZ, hitNeedsCollider and
// recoverDelay are not among them and are set in code.
ENGINE_COMPONENT_NAMED(game::RunRoad, game::Game, "RunRoad") {
  using G = game::RunRoad;
  t.setting("onObstacleMessage", &G::onObstacleMessage);
  t.setting("ways", &G::ways);
  t.setting("itemsTag", &G::itemsTag);
  t.setting("itemRadius", &G::itemRadius);
  t.setting("bonusTag", &G::bonusTag);
  t.setting("obstaclesTag", &G::obstaclesTag);
  t.setting("walkerName", &G::walkerName);
  t.setting("walkerScaleFar", &G::walkerScaleFar);
  t.setting("walkerSpeedRateMin", &G::walkerSpeedRateMin);
  t.setting("walkerSpeedRateMax", &G::walkerSpeedRateMax);
  t.setting("segsContainerName", &G::segsContainerName);
  t.setting("segsDist", &G::segsDist);
  t.setting("segsSpeedMin", &G::segsSpeedMin);
  t.setting("segsSpeedMax", &G::segsSpeedMax);
  t.setting("onObstacleAudios", &G::onObstacleAudios);
  t.setting("onBonusAudio", &G::onBonusAudio);
  t.setting("progressBarName", &G::progressBarName);
  // Must match the completion name given in startSegs, or the road stops after one cycle.
  t.call("updateSegs", &G::updateSegs);
}
