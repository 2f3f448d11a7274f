/*
 * Drives the jumper through a chain of animations whose completion callbacks, found by name, move
 * the game on. Climbs, jumps and returns after a fall meet in onTarget, which attaches the jumper
 * to a target or, given none, starts the fall. The flags jumping and climbing lock the buttons
 * through standing() until the last step of a chain clears them. lastTarget is where the jumper
 * stands or will return to, and targets holds the roots that can still be caught. Init must find
 * its scene objects first, or the game stays inert.
 */
#include "game/games/paths/GameRopeJump.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

namespace {
constexpr const char* kPointTag = "POINT";
constexpr double kSlideTime = 0.5;
constexpr float kFallDepth = -1000;
}  // namespace

engine::Object* GameRopeJump::jumper() const { return player ? &player->object() : nullptr; }

// An empty or unknown clip counts as 0 s, so the movement timed by it takes no time instead of
// failing.
double GameRopeJump::clipLength(const engine::ClipRef& clip) {
  if (clip.empty()) return 0;
  auto c = world().service<engine::AnimationClips>().get(clip.name);
  return c ? c->length : 0;
}

// Every clip plays from its start: a jump cut short by a landing must not resume halfway.
void GameRopeJump::play(const engine::ClipRef& clip) {
  if (engine::Object* j = jumper()) setAnimation(j, clip, 1);
}

void GameRopeJump::Init() {
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  StarDisplay::initFails(*this, failCountMax);

  engine::Object* who = findWithNameDeep(playerName);
  engine::Object* core = who ? findWithNameDeep(who, playerCoreName) : nullptr;
  engine::Object* finish = findWithNameDeep(finishTargetName);
  engine::Object* land = findWithNameDeep(locationName);
  engine::Object* container = land ? findWithNameDeep(land, targetsContainerName) : nullptr;
  const auto missing = [&](const std::string& what) {
    // Without these the jumper has nowhere to stand: the game stays inert.
    engine::log::warningOnce(object().name() + ": no " + what + "; the rope jump does not play");
  };
  if (!who) return missing("jumper \"" + playerName + "\"");
  if (!core) return missing("body \"" + playerCoreName + "\" in the jumper");
  if (!land) return missing("landscape \"" + locationName + "\"");
  if (!container) return missing("targets \"" + targetsContainerName + "\" in the landscape");
  if (!finish) return missing("finish \"" + finishTargetName + "\"");
  // The jumper's parent in the scene is its first target, so a jumper without a parent has no
  // place to return to after a fall.
  if (!who->parent()) return missing("target under the jumper");

  // Set before the first play(), which reaches the jumper through this handle and does nothing
  // without it.
  player = who->getOrAddComponent<engine::ClipAnimation>();
  playerCore = core;
  playerBaseRotation = who->rotation();
  lastTarget = who->parent();
  finishTarget = finish;
  play(clipIdlePoint);
  location = land;
  targetsContainer = container;
  for (engine::Object* t : container->children()) targets.emplace_back(t);

  Menu::attachTapAction(&object(), "button-up", engine::bindWeak(this, &GameRopeJump::onUp));
  Menu::attachTapAction(&object(), "button-down", engine::bindWeak(this, &GameRopeJump::onDown));
  Menu::attachTapAction(&object(), "button-jump", engine::bindWeak(this, &GameRopeJump::onJump));

  // Needs finishTarget and lastTarget, both set above; it is the full length against which
  // onTarget measures progress.
  finishDist = getFinishDist();
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(std::nearbyint(finishDist)), 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  playable_ = true;
}

void GameRopeJump::StartGame() {
  Game::StartGame();
  // The x that every slide of the landscape brings the jumper back to.
  if (engine::Object* j = jumper()) playerBaseX = j->position().x;
}

int GameRopeJump::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

void GameRopeJump::OnFrame() {
  Game::OnFrame();
  // jumping also stays set during a fall, so a target met on the way down still catches the jumper
  // before the try is lost.
  if (removed() || !playable_ || !IsRunning() || !jumping) return;
  if (engine::Object* t = getNearTarget()) {
    engine::log::info("target catched: " + t->name());
    onTarget(t);
  }
}

// ---- Climbing -------------------------------------------------------------------

void GameRopeJump::onUp() {
  engine::Object* on = lastTarget.get();
  // A segment directly under the targets container is the top of its rope, so climbing stops
  // there.
  if (on && on->parent() && on->parent() != targetsContainer.get()) onClimp(on->parent());
}

void GameRopeJump::onDown() {
  engine::Object* on = lastTarget.get();
  if (!on || on->children().empty()) return;
  const auto& below = on->children();
  // The jumper is itself a child of the segment it hangs on, so it has to be skipped: with
  // children {jumper, segment} the second is taken, with {jumper} alone there is nothing below.
  engine::Object* next = below[0] != jumper() ? below[0] : (below.size() > 1 ? below[1] : nullptr);
  if (next) onClimp(next);
}

void GameRopeJump::onClimp(engine::Object* target) {
  // Before the start and after the end the buttons do nothing.
  if (!target || !standing()) return;
  engine::Object* j = jumper();
  engine::log::info("target: " + target->name());
  play(clipClimpUp);
  // The new parent keeps the jumper's place in the world, so the move below glides from there to
  // the segment's origin; z is left as it is.
  j->setParent(target, true);
  engine::AnimArgs a;
  a.time = clipLength(clipClimpUp);
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "onTarget";
  // The segment travels with the animation as the argument of onTarget, which makes it lastTarget
  // and clears climbing.
  a.onCompleteArg = engine::CallArg(target);
  a.onCompleteTarget = &object();
  engine::anim::moveTo(j, {0, 0, j->localPosition().z}, a);
  climbing = true;
}

// ---- Jumping and landing ----------------------------------------------------------

void GameRopeJump::onJump() {
  if (!standing()) return;
  engine::Object* j = jumper();
  // In flight the jumper belongs to the landscape, not to the target it leaves, so a swinging or
  // turned rope no longer carries it.
  j->setParent(location.get(), true);
  j->setRotation(playerBaseRotation);
  // Matters for the starting target, which never went through onTarget; without this the jumper
  // would be caught at once by the place it is leaving.
  std::erase(targets, lastTarget);
  play(clipJump);
  engine::AnimArgs a;
  a.time = clipLength(clipJump);
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "onJumpComplete";
  a.onCompleteTarget = &object();
  engine::anim::moveTo(j, j->localPosition() + engine::Vec3{jumpDist, 0, 0}, a);
  jumping = true;
}

void GameRopeJump::onJumpComplete() {
  if (!IsRunning()) return;
  // The flight ended without OnFrame catching anything; one last look, and a null result makes
  // onTarget start the fall.
  onTarget(getNearTarget());
}

void GameRopeJump::onTarget(engine::Object* target) {
  engine::Object* j = jumper();
  // A landing once the level has ended (a fall finishing after the fail, a
  // climb ending after the timer) judges nothing.
  if (!j || !IsRunning()) return;
  // Ends the flight, climb or fall still in progress, which would otherwise go on moving the
  // jumper after it is attached.
  engine::anim::stop(j);
  if (target) {
    engine::log::info("onJumpComplete: " + target->name());
    lastTarget = target;
    // Removes the whole rope or platform, not just the segment touched, so the next jump cannot be
    // caught by another part of it. A target outside the container has no root and removes
    // nothing.
    if (engine::Object* root = getTargetRoot(target, targetsContainer.get())) std::erase(targets, root->handle());
    j->setParent(target, true);
    j->setLocalRotation(playerBaseRotation);
    play(target->tag() == kPointTag ? clipIdlePoint : clipIdleRope);
    j->setLocalPosition({0, 0, j->localPosition().z});
    if (target == finishTarget.get()) {
      GameWin(currStars(), "mistakes", failCount);
      finished = true;
    } else if (jumping) {
      engine::Object* land = location.get();
      engine::AnimArgs a;
      a.time = kSlideTime;
      a.ease = engine::EaseType::linear;
      a.onComplete = "onLocationMoved";
      a.onCompleteTarget = &object();
      // The jumper is now a child of the target, so moving the landscape carries it along: with
      // playerBaseX -200 and a landing at x 100 the landscape moves by -300. jumping stays set
      // until onLocationMoved, which keeps the buttons locked during the slide.
      engine::anim::moveTo(land, land->position() + engine::Vec3{playerBaseX - j->position().x, 0, 0}, a);
    } else {
      // Reached after a climb, and after a fall, where onFailComplete has already cleared jumping;
      // neither slides the landscape.
      climbing = false;
    }
  } else {
    engine::log::info("fail");
    onFail();
  }
  // With 3000 units at the start and 2400 left the bar shows 600. A fall leaves lastTarget alone,
  // so it does not change the value.
  if (ProgressBar* bar = progress.get()) bar->SetCount(finishDist - getFinishDist());
}

void GameRopeJump::onLocationMoved() { jumping = false; }

void GameRopeJump::onFail() {
  engine::Object* j = jumper();
  play(clipFail);
  engine::AnimArgs a;
  // The fall lasts twice the clip, so a clip of 0.5 s gives a drop of 1 s.
  a.time = 2 * clipLength(clipFail);
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "onFailComplete";
  a.onCompleteTarget = &object();
  const engine::Vec3 p = j->localPosition();
  engine::anim::moveTo(j, {p.x, kFallDepth, p.z}, a);
}

void GameRopeJump::onFailComplete() {
  if (!IsRunning()) return;
  ++failCount;
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  // Cleared before onTarget, so the return to lastTarget counts as standing again and not as a
  // landing that slides the landscape.
  jumping = false;
  if (failCount < failCountMax) onTarget(lastTarget.get());
  else GameFail();
}

// ---- Reach ------------------------------------------------------------------------

engine::Object* GameRopeJump::getNearTarget() {
  // Returns the first target in reach in list order, which need not be the closest one.
  for (const auto& t : targets)
    if (engine::Object* o = t.get())
      if (engine::Object* near = getNear(o)) return near;
  return nullptr;
}

engine::Object* GameRopeJump::getNear(engine::Object* obj) {
  engine::Object* core = playerCore.get();
  if (!obj || !core) return nullptr;
  const engine::Vec3 b = core->position();
  const engine::Vec3 p = obj->position();
  // Depth is ignored: reach is judged in the x-y plane from the jumper's body, not from its root
  // object.
  const float d = std::hypot(b.x - p.x, b.y - p.y);
  if (d <= playerRadius) return obj;
  if (auto* box = obj->getComponent<engine::BoxCollider>()) {
    // A cheap distance test first; the box test below runs just for boxes near enough to matter.
    if (d < 2 * playerRadius || d < box->size.length()) {
      // Taken into the target's own axes, so a tilted platform is tested along its tilt. A box of
      // 100 by 20 with playerRadius 50 catches the body up to 100 units sideways and 60 up or down
      // from its centre.
      const engine::Vec3 l = obj->inverseTransformPoint(b);
      const float hx = box->size.x / 2 + playerRadius;
      const float hy = box->size.y / 2 + playerRadius;
      if (std::abs(l.x - box->center.x) <= hx && std::abs(l.y - box->center.y) <= hy) return obj;
    }
  }
  // Children are searched after the object itself, so a hit on a lower rope segment returns that
  // segment and the jumper hangs there.
  for (engine::Object* c : obj->children())
    if (engine::Object* near = getNear(c)) return near;
  return nullptr;
}

float GameRopeJump::getFinishDist() {
  engine::Object* finish = finishTarget.get();
  engine::Object* on = lastTarget.get();
  if (!finish || !on) return 0;
  return std::max(0.0f, finish->position().x - on->position().x);
}

engine::Object* GameRopeJump::getTargetRoot(engine::Object* target, engine::Object* container) {
  for (engine::Object* o = target; o; o = o->parent()) {
    // Stops at the direct child of the container, the level at which targets stores its entries.
    if (o->parent() == container) return o;
    if (!o->parent()) {
      engine::log::info(o->name() + " has no parent!");
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRopeJump, game::Game, "GameRopeJump") {
  using T = game::GameRopeJump;
  t.setting("playerName", &T::playerName);
  t.setting("playerCoreName", &T::playerCoreName);
  t.setting("playerRadius", &T::playerRadius);
  t.setting("jumpDist", &T::jumpDist);
  t.setting("clipIdlePoint", &T::clipIdlePoint);
  t.setting("clipIdleRope", &T::clipIdleRope);
  t.setting("clipJump", &T::clipJump);
  t.setting("clipClimpUp", &T::clipClimpUp);
  t.setting("clipFail", &T::clipFail);
  t.setting("locationName", &T::locationName);
  t.setting("targetsContainerName", &T::targetsContainerName);
  t.setting("finishTargetName", &T::finishTargetName);
  t.setting("failCountMax", &T::failCountMax);
  // These names are the ones the animations above call on completion; renaming one side alone
  // breaks the chain and leaves the buttons locked.
  t.call("onJumpComplete", &T::onJumpComplete);
  t.call("onTarget", &T::onTarget);
  t.call("onFailComplete", &T::onFailComplete);
  t.call("onLocationMoved", &T::onLocationMoved);
}
