/*
 * Runs a flyer that is its own projectile, one flight after another. Update_This reads the pull
 * and hands a release to throwFlyer, which fills in the flyer's ObjectBallistic and its callbacks;
 * the flight then reports through onTarget, onObstacle or onFloor. A landing goes on through
 * flyerLandingComplete to the next pull or to onFinish, a fall through Restart or the loss.
 * flyerReady is the gate between them: it drops at launch and rises again in flyerLandingComplete
 * or Restart. Timed waits chain these steps, so the later handlers test HasEnded and look the
 * flyer up again.
 */
#include "game/games/tap_throw/GameFly.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/PUBLIC.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarRules.h"
#include "game/games/tap_throw/SlingParts.h"

namespace game {

namespace {
engine::Vec3 scaled(engine::Vec3 v, engine::Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
}  // namespace

// Offset from the object's origin to its collider's centre, with the local scale applied: a centre
// at y 10 under a scale of 2 gives 20. The first collider found counts, in the order sphere,
// capsule, box. No object or no collider gives zero, so callers can add the result unchecked.
engine::Vec3 GameFly::getObjectCore(engine::Object* obj) {
  if (!obj) return {};
  engine::Vec3 c{};
  if (auto* s = obj->getComponent<engine::SphereCollider>()) c = s->center;
  else if (auto* k = obj->getComponent<engine::CapsuleCollider>()) c = k->center;
  else if (auto* b = obj->getComponent<engine::BoxCollider>()) c = b->center;
  return scaled(c, obj->localScale());
}

engine::Vec3 GameFly::getFlyerCore() const {
  engine::Object* f = flyer_.get();
  if (!f) return {};
  return f->position() + getObjectCore(f) + engine::Vec3{0, 0, 1};
}

void GameFly::show(const engine::ClipRef& clip, float speed) { setAnimation(flyer_.get(), clip, speed); }

void GameFly::InitLocation(int step) {
  const int variants = static_cast<int>(locationNames.size());
  if (variants == 0) return;
  // With two names, a step of 2 becomes 1, so a high star count still picks an existing variant.
  step = std::clamp(step, 0, variants - 1);
  if (engine::Object* first = findWithNameDeep(locationNames[0])) {
    first->setPosition({});
    // Only the first variant is switched off here; any other has to be inactive beforehand for the
    // chosen one to show alone.
    if (step != 0) first->setActive(false);
  }
  if (engine::Object* v = findWithNameDeep(locationNames[step])) {
    v->setPosition({});
    v->setActive(true);
    objLocation = v;
  }
  currStep = step;
}

void GameFly::Init() {
  const RecordLevel* level = GetCurrLevel();
  const int stars = level ? std::clamp(ACCOUNT::GetStars(level->id), 0, 2) : 0;
  engine::log::info(std::to_string(stars) + " vs " + std::to_string(stars));
  // Has to come before the flyer lookup, which searches only inside the objLocation set here.
  InitLocation(stars);
  engine::Object* f = objLocation ? findWithNameDeep(objLocation.get(), flyerName) : nullptr;
  if (f) {
    flyer_ = f;
    flyerBaseRotation = f->rotation();
    // The world x and y the flyer starts at; after each landing the location is scrolled until the
    // flyer is back on this spot.
    flyerSideDV = {f->position().x, f->position().y};
    currTarget = f->parent();
    lastTarget = f->parent();
    // The platform it stands on counts as landed on: the launch does not land on it again.
    if (auto* c = f->parent() ? f->parent()->getComponent<engine::Collider>() : nullptr) c->setEnabled(false);
    lastFlyerPos = f->localPosition();
    show(clipIdle);
  } else {
    engine::log::warningOnce(object().name() + ": no flyer \"" + flyerName + "\"; nothing flies");
  }
  std::vector<engine::Object*> found = world().findAllWithTag(targetTag);
  // The sorted order gives the platforms their numbers, and so decides which one is the last and
  // wins.
  PUBLIC::SortByIndex(found);
  for (engine::Object* t : found) targets.emplace_back(t);
  targetCountMax = static_cast<int>(targets.size());
  if (targets.empty()) engine::log::warningOnce(object().name() + ": no platforms tagged \"" + targetTag + "\"; nothing flies");
  progressBar = Lookups::bar(*this, progressBarName);
  progressFail = Lookups::bar(*this, progressFailName);
  if (ProgressBar* bar = progressBar.get()) bar->Init(targetCountMax, 0);
  // Starts full because this bar shows the falls still left, while the progress bar above starts
  // at zero.
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  if (interFace) {
    interFace->SetProgressCircle(3, currStars(), std::to_string(currStars()));
    interFace->InitStars(1, 2, 3, 0);
  }
  SlingParts::setUp(sling, trace, catapultRadius, catapultMaxSpeed, traceItem, traceItemCount, g, floorY);
  trace.logClear = false;
  trace.templateScale = true;
}

void GameFly::StartGame() {
  Game::StartGame();
  // Without a flyer or platforms this stays false, and Update_This then returns before it reads a
  // pull.
  flyerReady = flyer_ && !targets.empty();
}

int GameFly::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

void GameFly::Update_This() {
  if (frozen || !started || !flyerReady || lastReached || HasEnded()) return;
  const SlingPull::Frame f = SlingParts::followPull(sling, trace, object(), getFlyerCore(), nullptr);
  if (f.began) {
    show(clipPrepare, 0);
    playAudio(audioOnPrepare);
  }
  if (f.step == SlingPull::Step::Aim) {
    if (engine::Object* fl = flyer_.get())
      SlingParts::pose(fl->getComponent<engine::ClipAnimation>(), sling.rate());
  } else if (f.step == SlingPull::Step::Dead) {
    // A dead pull launches nothing and leaves flyerReady set, so the player can pull again at
    // once.
    show(clipIdle);
  } else if (f.step == SlingPull::Step::Release && sling.velocity() != engine::Vec3{}) {
    throwFlyer();
  }
}

void GameFly::throwFlyer() {
  engine::Object* f = flyer_.get();
  if (!f) return;
  flyerReady = false;
  // Read before the reparenting below, while the local position is still relative to the platform.
  // It is kept together with lastTarget: the landing and Restart both rely on the pair describing
  // the same platform.
  lastFlyerPos = f->localPosition();
  lastTarget = currTarget;
  show(clipFly);
  f->setParent(&object(), true);
  ObjectBallistic* flight = f->getComponent<ObjectBallistic>();
  const bool existed = flight != nullptr;
  if (!flight) flight = f->addComponent<ObjectBallistic>();
  flight->velocity = sling.velocity();
  flight->floorY = object().position().y + floorY;
  // An empty name leaves the tags below to tell what the flight may hit, since any platform can be
  // the target.
  flight->targetName.clear();
  flight->targetTag = targetTag;
  flight->obstacleTag = obstacleTag;
  flight->onTargetAction = engine::bindWeak(this, &GameFly::onTarget);
  flight->onFloorAction = engine::bindWeak(this, &GameFly::onFloor);
  flight->onObstacleAction = engine::bindWeak(this, &GameFly::onObstacle);
  flight->startOnAwake = true;
  // A component added just now starts by itself through startOnAwake; one left from an earlier
  // flight has already been through its start and must be thrown by hand.
  if (existed) flight->Throw();
  sling.clearVelocity();
  playAudio(audioOnThrow);
}

// The platform's number counted from 1, so the first in the sorted list gives 1 and an object not
// in the list gives 0.
int GameFly::getTargetCount(engine::Object* target) const {
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].get() == target) return static_cast<int>(i) + 1;
  return 0;
}

// Keeps the flyer's offset from the collider centre the same on the new platform. With a last
// local y of 60 and centres at 20 on the old platform and 50 on the new one, the result is 60 - 20
// + 50 = 90.
engine::Vec3 GameFly::flyerLocalPos() const {
  return lastFlyerPos - getObjectCore(lastTarget.get()) + getObjectCore(currTarget.get());
}

void GameFly::onTarget(int64_t targetId) {
  if (HasEnded()) return;
  engine::log::info("target: " + std::to_string(targetId));
  engine::Object* platform = findObjectById(&object(), static_cast<uint64_t>(targetId));
  engine::Object* f = flyer_.get();
  if (!platform || !f) return;
  currTarget = platform;
  // The number of the platform, not of the landings: going from platform 1 straight to platform 3
  // sets the progress to 3.
  targetCount = getTargetCount(platform);
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(targetCount));
  if (!audioOnTarget.empty()) {
    // The bag is made at the first landing, sized to the sound list, and kept so that later
    // landings go on drawing from it.
    if (!audioBagMade) audioOnTargetRandom = Randomizer(static_cast<int>(audioOnTarget.size()));
    audioBagMade = true;
    playAudio(audioOnTarget[audioOnTargetRandom.GetRandom()]);
  }
  // A platform landed on is not switched on again in this class, so the next launch passes the one
  // it starts from.
  if (auto* c = platform->getComponent<engine::Collider>()) c->setEnabled(false);
  f->setParent(platform, true);
  if (auto* flight = f->getComponent<ObjectBallistic>()) flight->Disable();
  if (auto* body = f->getComponent<engine::Rigidbody>()) body->setVelocity({});
  // The landing slide: to the spot it had on the last platform, in the length of the landing clip.
  show(clipLanding);
  const engine::Vec3 offset = lastFlyerPos - getObjectCore(lastTarget.get());
  engine::log::info("landing offset " + std::to_string(offset.x) + "," + std::to_string(offset.y));
  // Read after the landing clip is shown, so that current() is that clip. The slide and the wait
  // below share this length; with no clip it stays 0 and the landing completes without a slide
  // time.
  double length = 0;
  if (auto* anim = f->getComponent<engine::ClipAnimation>())
    if (auto* s = anim->current()) length = s->length();
  engine::AnimArgs args;
  args.time = length;
  args.ease = engine::EaseType::linear;
  args.local = true;
  engine::anim::moveTo(f, flyerLocalPos(), args);
  waitSeconds(length, [this] { flyerLandingComplete(); });
}

void GameFly::flyerLandingComplete() {
  engine::Object* f = flyer_.get();
  engine::Object* loc = objLocation.get();
  if (!f || !loc || HasEnded()) return;
  // The last platform ends the flights: the final scroll leads to the win.
  lastReached = targetCount == targetCountMax;
  // On the last platform the gate stays shut, so no new launch can start while the final scroll
  // runs.
  flyerReady = !lastReached;
  show(clipIdle);
  const engine::Vec3 p = f->position();
  // Moves the location by the flyer's distance from its starting spot, the other way. A flyer now
  // at x 300 that began at x -200 shifts the location by -500; z is left alone.
  const engine::Vec3 to = loc->position() - engine::Vec3{p.x - flyerSideDV.x, p.y - flyerSideDV.y, 0};
  engine::AnimArgs args;
  args.time = 1;
  args.ease = engine::EaseType::linear;
  engine::anim::moveTo(loc, to, args);
  engine::log::info("landing complete: " + std::to_string(targetCount) + " vs " + std::to_string(targetCountMax));
  // The wait equals the scroll's time of 1 second, so the win comes when the scroll is over.
  if (lastReached) waitSeconds(1, [this] { onFinish(); });
}

void GameFly::onFinish() { GameWin(currStars(), "mistakes", failCount); }

void GameFly::onObstacle(int64_t obstacleId) {
  if (HasEnded()) return;
  engine::Object* f = flyer_.get();
  if (!f) return;
  if (auto* flight = f->getComponent<ObjectBallistic>()) flight->Disable();
  const engine::Vec3 p = f->position();
  const float floor = object().position().y + floorY;
  // The drop runs at 1000 units a second whatever the height: 500 units above the floor take 0.5
  // seconds.
  const double dt = std::fabs(p.y - floor) / 1000.0;
  engine::log::info("obstacle: " + std::to_string(obstacleId) + " y=" + std::to_string(p.y) + " vs " +
                    std::to_string(floor) + " dt=" + std::to_string(dt));
  engine::AnimArgs args;
  args.time = dt;
  args.ease = engine::EaseType::linear;
  engine::anim::moveTo(f, {p.x, floor, p.z}, args);
  // From here an obstacle hit counts as an ordinary fall. The flight was disabled above, so this
  // wait is what reports the floor.
  waitSeconds(dt, [this] { onFloor(); });
}

void GameFly::onFloor() {
  if (HasEnded()) return;
  engine::log::info("floor");
  engine::Object* f = flyer_.get();
  if (!f) return;
  ++failCount;
  // Shows what is left: with 3 allowed, the first fall sets the bar to 2.
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  double wait = 0;
  if (engine::Object* proto = failExplosionProto.get()) {
    // The burst is cloned under the game object rather than the flyer, which is switched off below
    // while the burst still plays.
    if (engine::Object* burst = world().clone(proto, &object())) {
      burst->setPosition(f->position());
      burst->setActive(true);
      if (auto* e = burst->getComponent<ObjectExplosion>()) {
        wait = e->pieceLifeTime;
        e->Explode();
      }
    }
  }
  f->setActive(false);
  // The outcome is settled only after the burst's pieces have lived out their time. With 3
  // allowed, falls 1 and 2 restart and fall 3 fails the game; with no burst the wait is 0.
  waitSeconds(wait, [this] {
    if (failCount < failCountMax) Restart();
    else GameFail();
  });
}

void GameFly::Restart() {
  engine::Object* f = flyer_.get();
  if (!f || HasEnded()) return;
  flyerReady = true;
  f->setActive(true);
  // The parent has to be set before the local position below, which was stored relative to this
  // platform. The location stands in when the flyer had no parent at the start.
  f->setParent(currTarget.get() ? currTarget.get() : objLocation.get(), true);
  f->setRotation(flyerBaseRotation);
  f->setLocalPosition(lastFlyerPos);
  if (auto* flight = f->getComponent<ObjectBallistic>()) flight->Enable();
  show(clipIdle);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameFly, game::Game, "GameFly") {
  using T = game::GameFly;
  t.setting("locationNames", &T::locationNames);
  t.setting("flyerName", &T::flyerName);
  t.setting("clipIdle", &T::clipIdle);
  t.setting("clipPrepare", &T::clipPrepare);
  t.setting("clipFly", &T::clipFly);
  t.setting("clipLanding", &T::clipLanding);
  t.setting("targetTag", &T::targetTag);
  t.setting("obstacleTag", &T::obstacleTag);
  t.setting("failCountMax", &T::failCountMax);
  t.setting("audioOnPrepare", &T::audioOnPrepare);
  t.setting("audioOnThrow", &T::audioOnThrow);
  t.setting("audioOnTarget", &T::audioOnTarget);
  t.setting("traceItem", &T::traceItem);
  t.count("traceItemCount", &T::traceItemCount, engine::kMostCopies);
  t.setting("catapultRadius", &T::catapultRadius);
  t.setting("catapultMaxSpeed", &T::catapultMaxSpeed);
  t.setting("floorY", &T::floorY);
  t.setting("g", &T::g);
  t.setting("progressBarName", &T::progressBarName);
  t.setting("progressFailName", &T::progressFailName);
  t.setting("failExplosionProto", &T::failExplosionProto);
}
