/*
 * A small state machine for one runner. playState enters a state, stamps the time and starts its
 * clip; OnFrame then either looks for an obstacle while running or waits for a jump or bump to
 * end. Init supplies the tag to look for and the callback that tells the game of a hit.
 */
#include "game/games/paths/GameRunTeam_Runner.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/touch/TouchObjectController.h"

namespace game {

const char* toString(GameRunTeam_Runner::State s) {
  switch (s) {
    case GameRunTeam_Runner::State::RUN: return "RUN";
    case GameRunTeam_Runner::State::JUMP: return "JUMP";
    case GameRunTeam_Runner::State::BUMP: return "BUMP";
    default: return "UNKNOWN";
  }
}

void GameRunTeam_Runner::OnCreated() { player = object().getComponent<ObjectAnimationPlayer>(); }

void GameRunTeam_Runner::Init(const std::string& tag, std::function<void(int64_t)> onObstacleAction) {
  obstacleTag = tag;
  onObstacle = std::move(onObstacleAction);
}

void GameRunTeam_Runner::playState(State s) {
  engine::log::info(object().name() + " playState " + toString(s));
  ObjectAnimationPlayer* p = player.get();
  // UNKNOWN halts the clip but leaves state as it was; Stop is the call that also resets the
  // state.
  if (s == State::UNKNOWN) {
    if (p) p->Stop();
    return;
  }
  state = s;
  lastStateTime = world().time();
  if (p) p->Play(s == State::BUMP ? 2 : s == State::JUMP ? 1 : 0);
}

void GameRunTeam_Runner::OnFrame() {
  switch (state) {
    case State::RUN: checkCollision(); break;
    case State::JUMP:
    case State::BUMP: {
      ObjectAnimationPlayer* p = player.get();
      // Both conditions must hold: a 0.2 second clip still keeps the state for just over 0.5
      // seconds, and a 0.8 second clip keeps it until the clip ends. Without a player the time
      // alone decides.
      if (world().time() - lastStateTime > kMinStateTime && !(p && p->IsPlaying())) playState(State::RUN);
      break;
    }
    default: break;
  }
}

void GameRunTeam_Runner::checkCollision() {
  if (state != State::RUN) return;
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return;
  // The hit test works in screen coordinates, so the runner's position goes through the main
  // camera first.
  const engine::Vec3 screen = cam->worldToScreen(object().position());
  engine::Object* hit = TouchObjectController::hitObject(world(), {screen.x, screen.y}, 0);
  if (!hit || hit->tag() != obstacleTag) return;
  // Leaving RUN before reporting keeps one obstacle from counting on each frame; it can count
  // again only if it is still there once the runner is back in RUN.
  playState(State::BUMP);
  if (onObstacle) onObstacle(static_cast<int64_t>(object().id()));
}

void GameRunTeam_Runner::Stop() {
  if (ObjectAnimationPlayer* p = player.get()) p->Stop();
  // OnFrame does nothing in this state, so a stopped runner neither collides nor falls back into
  // running.
  state = State::UNKNOWN;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunTeam_Runner, game::ObjBase, "GameRunTeam_Runner") {
  using T = game::GameRunTeam_Runner;
  t.setting("obstacleTag", &T::obstacleTag);
}
