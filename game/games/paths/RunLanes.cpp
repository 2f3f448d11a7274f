/*
 * Keeps a walker on one of several lanes and moves it between them with two parallel animations,
 * one for position and one for scale. init has to run first, since it stores the walker, its base
 * scale and the lane axis the other methods use. A hop records the new lane at once and blocks
 * further hops until moveWalkerComplete runs; the end of the move is reported by that name to the
 * game object given to init.
 */
#include "game/games/paths/RunLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"

namespace game {

using engine::Vec3;

void RunLanes::init(const std::vector<Vec3>& lanes, engine::Object& walker, engine::Object& game) {
  ways = lanes;
  walker_ = engine::Handle<engine::Object>(&walker);
  game_ = engine::Handle<engine::Object>(&game);
  scaleBase = walker.localScale();
  moveDir = {1, 0, 0};
  for (const Vec3& w : ways) {
    if (w.x != 0) moveDir = {1, 0, 0};
    if (w.y != 0) moveDir = {0, 1, 0};
  }
  currNWay = getNearestNWay(walker.localPosition());
  setWalker(currNWay);
}

int RunLanes::getNearestNWay(Vec3 p) const {
  const bool alongY = moveDir.y != 0;
  int best = 0;
  float bestD = 0;
  for (int k = 0; k < static_cast<int>(ways.size()); ++k) {
    const float d = std::fabs(alongY ? ways[k].y - p.y : ways[k].x - p.x);
    // The strict comparison keeps the lower lane on a tie.
    if (k == 0 || d < bestD) {
      best = k;
      bestD = d;
    }
  }
  return best;
}

Vec3 RunLanes::lanePos(int k) const {
  engine::Object* w = walker_.get();
  const Vec3 at = w ? w->localPosition() : Vec3{};
  // An index outside the list throws, so callers check for empty lanes first.
  const Vec3& lane = ways.at(static_cast<size_t>(k));
  const bool alongY = moveDir.y != 0;
  return {alongY ? at.x : lane.x, alongY ? lane.y : at.y, lane.z};
}

Vec3 RunLanes::getWalkerScale(int k) const {
  if (scaleFar == 1 || ways.empty()) return scaleBase;
  // Divides by the lane count, so four lanes with scaleFar 0.5 give 1, 0.875, 0.75 and 0.625 of
  // the base.
  return scaleBase * (1 - (1 - scaleFar) * static_cast<float>(k) / static_cast<float>(ways.size()));
}

void RunLanes::setWalker(int k) {
  engine::Object* w = walker_.get();
  if (!w || ways.empty()) return;
  w->setLocalPosition(lanePos(k));
  w->setLocalScale(getWalkerScale(k));
}

bool RunLanes::hop(int dir) {
  if (walkerMoving || ways.empty()) return false;
  const int last = static_cast<int>(ways.size()) - 1;
  const int next = std::clamp(currNWay + dir, 0, last);
  if (next == currNWay) return false;
  currNWay = next;
  moveWalker(next);
  return true;
}

void RunLanes::moveWalker(int k) {
  engine::Object* w = walker_.get();
  if (!w) return;
  walkerMoving = true;
  engine::AnimArgs a;
  a.time = moveTime;
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "moveWalkerComplete";
  a.onCompleteTarget = game_.get();
  engine::anim::moveTo(w, lanePos(k), a);
  engine::AnimArgs s;
  s.time = moveTime;
  s.ease = engine::EaseType::linear;
  engine::anim::scaleTo(w, getWalkerScale(k), s);
}

}  // namespace game
