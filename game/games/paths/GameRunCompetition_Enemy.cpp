/*
 * Moves one rival of the race frame by frame, either gliding sideways around an obstacle or
 * drifting along x at loseSpeed. A non-zero currShift marks a glide in progress; getShift picks
 * its direction, moveTo fixes its end points and start time, and OnFrame plays it out and clears
 * it. StartRace has to come first, since getShift reads the road from the game handle and finds no
 * dodge without it.
 */
#include "game/games/paths/GameRunCompetition_Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/games/paths/GameRunCompetition.h"

namespace game {

using engine::Object;
using engine::Vec3;

// Kept only once, because OnFrame overwrites the local scale and reading it again would shrink or
// grow the rival twice.
void GameRunCompetition_Enemy::OnFirstFrame() {
  if (!scaleKept_) scaleBase = object().localScale();
  scaleKept_ = true;
}

// Place across the road: with y from -200 to 200, a y of 100 gives 300 / 400 = 0.75. A road
// without height gives 0.
float GameRunCompetition_Enemy::getRate() const {
  const float span = std::fabs(wayMax.y - wayMin.y);
  return span > 0 ? (object().position().y - wayMin.y) / span : 0;
}

void GameRunCompetition_Enemy::StartRace(GameRunCompetition& g) {
  game = engine::Handle<GameRunCompetition>(&g);
  started = true;
}

void GameRunCompetition_Enemy::StopRace() {
  game = {};
  started = false;
}

// A new drift speed changes the look-ahead, so the dodge is planned afresh: a glide under way is
// replaced, or dropped where it stands if nothing is ahead.
void GameRunCompetition_Enemy::SetLoseSpeed(float v) {
  loseSpeed = v;
  currShift = getShift();
  if (currShift != Vec3{0, 0, 0}) moveTo(currShift);
}

void GameRunCompetition_Enemy::moveTo(Vec3 dv) {
  posFrom = object().position();
  posTo = posFrom + dv;
  posTo.y = std::clamp(posTo.y, wayMin.y, wayMax.y);
  moveTime = world().time();
}

Object* GameRunCompetition_Enemy::getNextObstacle(const std::vector<Object*>& objs, Vec3 pos, float dir, float r,
                                                  float lookAhead) {
  Object* best = nullptr;
  float bestA = 0;
  for (Object* o : objs) {
    const Vec3 p = o->position();
    const float a = (p.x - pos.x) * dir;
    if (a > 0 && a < lookAhead && std::fabs(p.y - pos.y) < r && (!best || a < bestA)) {
      best = o;
      bestA = a;
    }
  }
  return best;
}

Vec3 GameRunCompetition_Enemy::getShift() {
  GameRunCompetition* g = game.get();
  if (!g) return {0, 0, 0};
  const std::vector<Object*> objs = world().findAllWithTag("OBSTACLE");
  const float dir = g->segsDist.x > 0 ? 1.0f : -1.0f;
  const float r = 1.5f * g->itemRadius;
  // Road covered while sidestepping by r, plus half as much again: r 150, moveSpeed 200 and a
  // speed difference of 400 give 1.5 * 300 = 450.
  const float lookAhead = moveSpeed > 0 ? 1.5f * std::fabs(r / moveSpeed * (g->getSegSpeed() - loseSpeed)) : 0;
  const Vec3 at = object().position();
  Object* o1 = getNextObstacle(objs, at, dir, r, lookAhead);
  if (!o1) return {0, 0, 0};
  const Vec3 p1 = o1->position();
  const Vec3 v = p1.y + r < wayMax.y ? Vec3{0, r, 0} : Vec3{0, -r, 0};
  Object* o2 = getNextObstacle(objs, p1 + v, dir, r, lookAhead);
  if (!o2) return v;
  const Vec3 other = p1 - v;
  if (!(other.y > wayMin.y && other.y < wayMax.y)) return v;
  Object* o3 = getNextObstacle(objs, other, dir, r, lookAhead);
  if (!o3) return v;
  // Both sides have another obstacle behind the first, so the side whose next obstacle is farther
  // away wins.
  return std::fabs(o2->position().x - at.x) < std::fabs(o3->position().x - at.x) ? -v : v;
}

void GameRunCompetition_Enemy::OnFrame() {
  if (started) {
    if (currShift != Vec3{0, 0, 0}) {
      const float len = (posTo - posFrom).length();
      // Clamping in moveTo can leave no distance to cover; the glide then counts as finished at
      // once instead of dividing by zero.
      const float f =
          len > 0 ? std::min(1.0f, static_cast<float>(world().time() - moveTime) * moveSpeed / len) : 1.0f;
      Vec3 p = posFrom + (posTo - posFrom) * f;
      p.z = wayMin.z + getRate() * (wayMax.z - wayMin.z);
      object().setPosition(p);
      if (f >= 1) currShift = {0, 0, 0};
    } else {
      const Vec3 shift = getShift();
      if (shift != Vec3{0, 0, 0}) {
        currShift = shift;
        moveTo(shift);
      } else {
        object().setPosition(object().position() - Vec3{loseSpeed * static_cast<float>(world().deltaTime()), 0, 0});
      }
    }
  }
  if (GameRunCompetition* g = game.get()) {
    const float s = getRate() * (g->walkerScaleFar - 1) + 1;
    object().setLocalScale(scaleBase * s);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunCompetition_Enemy, game::ObjBase, "GameRunCompetition_Enemy") {
  using E = game::GameRunCompetition_Enemy;
  t.setting("moveSpeed", &E::moveSpeed);
}
