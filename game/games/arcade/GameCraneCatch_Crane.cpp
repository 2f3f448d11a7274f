/*
 * Moves the crane along x from a velocity kept in walk. Move feeds it while a button is held, and
 * OnFrame applies it, slows it after release and goes idle once it has stopped.
 */
#include "game/games/arcade/GameCraneCatch_Crane.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void GameCraneCatch_Crane::Move(float dir) {
  mode = Mode::Move;
  walk.push(dir, walkAcceleration, walkSpeed, static_cast<float>(world().deltaTime()), world().time());
}

// Stops at once, unlike the gradual slowing in OnFrame.
void GameCraneCatch_Crane::Idle() {
  mode = Mode::Idle;
  walk.vx = 0;
}

void GameCraneCatch_Crane::OnFrame() {
  if (mode != Mode::Move) return;
  const float dt = static_cast<float>(world().deltaTime());
  if (walk.released(world().time(), world().deltaTime()) && walk.slow(stopAcceleration, dt)) mode = Mode::Idle;
  engine::Vec3 p = object().position();
  // Limits are in world x around 0, not around the starting place: at speed 300 and a frame of
  // 0.02 seconds, 348 would become 354 and is held at 350.
  p.x = std::clamp(p.x + walk.vx * dt, -walkDist, walkDist);
  object().setPosition(p);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCraneCatch_Crane, game::ObjBase, "GameCraneCatch_Crane") {
  using T = game::GameCraneCatch_Crane;
  t.setting("walkDist", &T::walkDist);
  t.setting("walkSpeed", &T::walkSpeed);
  t.setting("walkAcceleration", &T::walkAcceleration);
  t.setting("stopAcceleration", &T::stopAcceleration);
}
