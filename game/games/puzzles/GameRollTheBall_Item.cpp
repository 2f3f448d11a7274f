/*
 * Carries a walker along the tile's path frame by frame. PlayWalk stores a stretch of the path as
 * two rates and a start time; from then on Update_This turns the elapsed time into a rate,
 * RoutePoint turns the rate into an offset from the tile's centre, and the walker is placed there.
 * At the end of the stretch the stored callback runs and may start the next walk at once.
 * HideItems works from the same rate.
 */
#include "game/games/puzzles/GameRollTheBall_Item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/games/puzzles/GameRollTheBall_Walker.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

Vec3 GameRollTheBall_Item::Size() {
  if (size.x == 0 && size.y == 0 && size.z == 0) {
    if (auto* box = object().getComponent<engine::BoxCollider>()) size = box->size;
    else if (auto* ball = object().getComponent<engine::SphereCollider>()) size = {ball->radius, ball->radius, ball->radius};
  }
  const Vec3 s = object().lossyScale();
  return {size.x * s.x, size.y * s.y, size.z * s.z};
}

// The core is the corner the arc bends round, and the angles are in degrees. On a 2 by 2 tile
// joining left to top the core is (-1, 1): s = 0 at -90 degrees gives (-1, 0), the middle of the
// left edge, and s = 1 at 0 degrees gives (0, 1), the middle of the top edge. The radius is half
// the width, which fits both edges only on a square tile.
Vec2 GameRollTheBall_Item::RouteArc(Vec2 core, float aFrom, float aTo, float s) {
  const float a = (aFrom + (aTo - aFrom) * s) * 3.1415927f / 180;
  return core + Vec2{std::cos(a), std::sin(a)} * (Size().x / 2);
}

Vec2 GameRollTheBall_Item::RoutePoint(float rate) {
  const Vec3 sz = Size();
  const float w = sz.x, h = sz.y;
  using S = BoxSide;
  auto is = [this](S a, S b) { return gate1 == a && gate2 == b; };
  // Each path is named by its ends; a reversed pair walks it backwards.
  if (is(S::left, S::right) || is(S::right, S::left)) {
    const float s = gate1 == S::left ? rate : 1 - rate;
    return {(s - 0.5f) * w, 0};
  }
  if (is(S::bottom, S::top) || is(S::top, S::bottom)) {
    const float s = gate1 == S::bottom ? rate : 1 - rate;
    return {0, (s - 0.5f) * h};
  }
  if (is(S::left, S::top) || is(S::top, S::left))
    return RouteArc({-w / 2, h / 2}, -90, 0, gate1 == S::left ? rate : 1 - rate);
  if (is(S::top, S::right) || is(S::right, S::top))
    return RouteArc({w / 2, h / 2}, 180, 270, gate1 == S::top ? rate : 1 - rate);
  if (is(S::right, S::bottom) || is(S::bottom, S::right))
    return RouteArc({w / 2, -h / 2}, 90, 180, gate1 == S::right ? rate : 1 - rate);
  if (is(S::bottom, S::left) || is(S::left, S::bottom))
    return RouteArc({-w / 2, -h / 2}, 0, 90, gate1 == S::bottom ? rate : 1 - rate);
  // Equal gates or an unset gate have no path, so the walker is kept at the centre.
  return {0, 0};
}

void GameRollTheBall_Item::PlayWalk(engine::Object* walkerObj, std::function<void(GameRollTheBall_Item&, float)> done,
                                    float time, float from, float to) {
  walker = walkerObj;
  onWalkComplete = std::move(done);
  rateFrom = from;
  rateTo = to;
  // The given time is for a whole tile, so half a tile at time 2 takes 1 second.
  walkTime = std::fabs(from - to) * time;
  startWalkTime = world().time();
}

void GameRollTheBall_Item::Update_This() {
  ObjectDragAxis::Update_This();
  engine::Object* w = walker.get();
  if (startWalkTime < 0 || !w) return;
  float rate = rateTo;
  if (walkTime > 0) rate = rateFrom + static_cast<float>(world().time() - startWalkTime) * (rateTo - rateFrom) / walkTime;
  const Vec3 p = object().position();
  const Vec2 off = RoutePoint(rate);
  w->setPosition({p.x + off.x, p.y + off.y, w->position().z});
  const bool reached = rateTo > rateFrom ? rate >= rateTo : rate <= rateTo;
  if (reached) {
    // The walk is cleared before the callback, because the callback can call PlayWalk on this same
    // tile and clearing afterwards would wipe the new walk.
    walker = engine::Handle<engine::Object>();
    startWalkTime = -1;
    HideItems(rate);
    // Called through a copy, since PlayWalk may replace onWalkComplete while the callback is still
    // running.
    if (auto done = onWalkComplete) done(*this, rateTo);
    return;
  }
  HideItems(rate);
  if (auto* wk = w->getComponent<GameRollTheBall_Walker>())
    if (!wk->IsAudioPlaying() && !wk->onGoAudio.empty()) wk->playAudio(wk->onGoAudio);
}

void GameRollTheBall_Item::HideItems(float rate) {
  if (!itemsRead_ && itemsContainer) {
    for (engine::Object* c : ObjBase::GetChilds(itemsContainer.get())) items_.emplace_back(c);
    itemsRead_ = !items_.empty();
  }
  const float n = static_cast<float>(items_.size());
  // With 5 items and a rate of 0.5 the limit is 2.5, so items 0, 1 and 2 are hidden.
  for (size_t i = 0; i < items_.size() && static_cast<float>(i) < std::min(n, n * rate); ++i)
    if (engine::Object* o = items_[i].get(); o && o->activeSelf()) o->setActive(false);
}

void GameRollTheBall_Item::Lock(bool locked) {
  for (auto* c : object().getComponents<engine::Collider>()) c->setEnabled(!locked);
}

std::string GameRollTheBall_Item::ToString() const {
  return "{name=" + object().name() + ", gate1=" + toString(gate1) + ", gate2=" + toString(gate2) + "}";
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRollTheBall_Item, game::ObjectDragAxis, "GameRollTheBall_Item") {
  using I = game::GameRollTheBall_Item;
  t.setting("gate1", &I::gate1);
  t.setting("gate2", &I::gate2);
  t.setting("seg", &I::seg);
  t.setting("itemsContainer", &I::itemsContainer);
  t.setting("size", &I::size);
}
