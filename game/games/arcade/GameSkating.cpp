/*
 * Plays timed rounds in which the skater has to come within reach of a pointer put at a random
 * spot. StartRound sets the round's times and shows the pointer, Update_This judges the running
 * round, and a hit or a time-out leads to StopRound, which hides the pointer and either schedules
 * the next round or ends the game. Both results raise count while only a time-out raises
 * failCount, and both must be up to date before StopRound reads them.
 */
#include "game/games/arcade/GameSkating.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/StarDisplay.h"

namespace game {

void GameSkating::Init() {
  if (engine::Object* p = object().child(pointerName)) {
    pointer = p;
    p->setActive(false);
  }
  initSkater();
  if (!pointer) {
    engine::log::error(object().name() + ": the rink has no pointer \"" + pointerName + "\"; the game does nothing");
    inert_ = true;
  }
}

// Casts a sphere from the camera along the ray through the spot, so a collider in front of the
// spot blocks it as well as one lying on it. Without a camera there is no ray, and the spot passes
// as clear.
bool GameSkating::isClear(engine::Vec3 pos) {
  engine::Object* camObj = world().mainCamera();
  engine::Camera* cam = camObj ? camObj->getComponent<engine::Camera>() : nullptr;
  if (!cam) return true;
  const engine::Vec3 screen = cam->worldToScreen(pos);
  engine::RaycastHit hit;
  return !world().service<engine::PhysicsWorld>().sphereCast(cam->screenPointToRay({screen.x, screen.y}),
                                                             pointerRadius, hit);
}

void GameSkating::StartRound() {
  engine::Object* p = pointer.get();
  if (!p) return;
  stepStartTime = world().time();
  stepEndTime = stepStartTime + roundTime();
  p->setActive(true);
  ObjBase::SetAlpha(p, 0);
  auto& random = world().random();
  float x = 0, y = 0;
  for (int i = 0; i < kSpotTries; ++i) {
    x = random.range(rinkRange.x, rinkRange.x + rinkRange.width);
    y = random.range(rinkRange.y, rinkRange.y + rinkRange.height);
    if (isClear({x, y, 0})) break;
  }
  p->setLocalPosition({x, y, p->localPosition().z});
  engine::AnimArgs fade;
  fade.ease = engine::EaseType::linear;
  engine::anim::fadeTo(p, 1, fade);
  playGlide();
}

void GameSkating::Update_This() {
  updateFacing();
  // Rounds are judged only while the level runs.
  if (!roundRunning() || !IsRunning()) return;
  const double remaining = roundTimeLeft();
  ProgressBar* bar = progress.get();
  // Time is tested before distance, so arriving in the very update the time is up is still a
  // mistake.
  if (remaining <= 0) {
    ++failCount;
    if (bar) bar->SetCross(count);
    ++count;
    if (bar) bar->SetCount(static_cast<float>(count));
    StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
    playAudio(playerFailAudio);
    StopRound();
    return;
  }
  engine::Object* p = pointer.get();
  engine::Object* skater = skaterObject();
  if (!p || !skater) return;
  const engine::Vec3 a = p->position(), b = skater->position();
  const engine::Vec2 d{a.x - b.x, a.y - b.y};
  // Depth is left out and the bound is strict: with the default radius of 50, an offset of (30,
  // 40) measures exactly 50 and is not yet a hit.
  if (d.length() < pointerRadius) {
    ++count;
    if (bar) bar->SetCount(static_cast<float>(count));
    playerJump();
    StopRound();
  }
}

void GameSkating::playerJump() {
  // Made at the first jump because its size is the number of clips set by then; it is not resized
  // afterwards.
  if (!rndClipsMade_) {
    rndPlayerClips = Randomizer(static_cast<int>(playerJumpClips.size()));
    rndClipsMade_ = true;
  }
  if (!playerJumpClips.empty())
    if (engine::Object* skater = skaterObject())
      Game::setAnimation(skater, playerJumpClips[static_cast<size_t>(rndPlayerClips.GetRandom())]);
  if (!playerJumpAudios.empty()) playAudio(playerJumpAudios);
}

void GameSkating::StopRound() {
  stepStartTime = stepEndTime = -1;
  if (engine::Object* p = pointer.get()) {
    engine::AnimArgs fade;
    fade.ease = engine::EaseType::linear;
    engine::anim::fadeTo(p, 0, fade);
  }
  setTimeCounter(-1);
  // A missed round uses up one of maxCount as well, so with 10 rounds and 3 mistakes allowed, a
  // third miss in round 5 ends the game there.
  if (failCount < maxFailCount && count < maxCount) StartRoundAfter(1);
  else GameOver(1);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSkating, game::SkatingGame, "GameSkating") {
  using T = game::GameSkating;
  t.setting("playerJumpClips", &T::playerJumpClips);
  t.setting("playerJumpAudios", &T::playerJumpAudios);
  t.setting("playerFailAudio", &T::playerFailAudio);
  t.setting("pointerName", &T::pointerName);
  t.setting("pointerRadius", &T::pointerRadius);
  t.setting("rinkRange", &T::rinkRange);
}
