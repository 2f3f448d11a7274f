/*
 * Walks a character along a list of nodes, whose front is always the node being approached. Go
 * starts the first segment, GoTo moves over one, and GoToCOmplete drops the reached node and
 * starts the next or reports the end. Meanwhile OnFrame blends the scale using the height stored
 * in fromY.
 */
#include "game/games/puzzles/GameQuest_Person.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

using engine::Vec3;

void GameQuest_Person::OnCreated() {
  if (!animator) animator = object().getComponent<engine::Animator>();
  SetTrigger("idle");
}

void GameQuest_Person::SetTrigger(const std::string& trigger) {
  last_ = trigger;
  if (animator) animator->setTrigger(trigger);
}

void GameQuest_Person::SetScale(float scale) {
  const Vec3 s = object().localScale();
  // The sign of x holds the facing direction, so it is kept while the size changes.
  object().setLocalScale({s.x < 0 ? -scale : scale, scale, scale});
}

void GameQuest_Person::Go(NodeList path, std::function<void(GameQuest_Person&)> done) {
  route = std::move(path);
  onGoComplete = std::move(done);
  SetTrigger("walk");
  if (IsWalking()) GoTo(route->front()->point, route->front()->scale);
}

void GameQuest_Person::GoTo(Vec3 pos, Vec3 /*scale*/) {
  const Vec3 here = object().position();
  const float dist = Vec3::distance(here, pos);
  const Vec3 s = object().localScale();
  // Going right or straight up or down makes x positive, going left makes it negative. The size
  // itself is left to OnFrame.
  object().setLocalScale({pos.x - here.x >= 0 ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z});
  fromY = here.y;
  // Without a speed it cannot walk: it is put there at once.
  float time = 0;
  if (speed > 0) time = dist / speed;
  else engine::log::warningOnce(object().name() + ": a quest character without a positive speed moves at once");
  // The end is reported by name, so this text has to match the call registered at the bottom, or
  // the walk would stop after one segment.
  engine::anim::moveTo(&object(), pos, {.time = time, .ease = engine::EaseType::linear, .onComplete = "GoToCOmplete"});
}

void GameQuest_Person::GoToCOmplete() {
  if (!IsWalking()) return;
  route->erase(route->begin());
  if (!route->empty()) {
    GoTo(route->front()->point, route->front()->scale);
    return;
  }
  SetTrigger("idle");
  // A copy is called because the callback may start a new walk with Go, which replaces
  // onGoComplete while it runs.
  if (auto done = onGoComplete) done(*this);
}

void GameQuest_Person::OnFrame() {
  if (!IsWalking()) return;
  const Node* n = route->front();
  const float a = n->point.y - fromY;
  // A level segment has no height to measure progress by, and the division below would be by zero.
  // The scale then stays as it is.
  if (a == 0) return;
  const float cur = object().localScale().y;
  // The blend starts from the current scale, not from the one at the start of the segment. With
  // 100 to climb, 50 left, scale 1 and target 0.5, the result is 1 - 0.5 * 0.5 = 0.75. At the
  // node's height the factor is 1 and the target is met exactly.
  SetScale(cur + (n->scale.y - cur) * (1 - (n->point.y - object().position().y) / a));
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameQuest_Person, game::ObjBase, "GameQuest_Person") {
  using P = game::GameQuest_Person;
  t.setting("animator", &P::animator);
  t.setting("speed", &P::speed);
  t.setting("walkSound", &P::walkSound);
  t.call("GoToCOmplete", &P::GoToCOmplete);
}
