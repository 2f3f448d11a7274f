/*
 * Stateless helpers that act on the pull, trace, clip, item and bars their callers pass in, with
 * followPull joining the pull's step to the trace and to pose.
 */
#include "game/games/tap_throw/SlingParts.h"

#include <algorithm>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Object.h"
#include "game/behaviours/ObjectPulses.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

void SlingParts::pose(engine::ClipAnimation* anim, float rate) {
  if (!anim) return;
  engine::ClipAnimation::State* s = anim->current();
  if (!s || !s->clip) return;
  s->time = std::clamp(rate, 0.0f, 1.0f) * s->length();
  // With the speed at 0 the clip stays where the pull puts it: a rate of 0.25 on a clip of 2
  // seconds holds it at 0.5.
  s->speed = 0;
  anim->sample(*s);
}

SlingPull::Frame SlingParts::followPull(SlingPull& pull, AimTrace& trace, engine::Object& owner, engine::Vec3 start,
                                        engine::ClipAnimation* anim) {
  const SlingPull::Frame f = pull.update();
  switch (f.step) {
    case SlingPull::Step::Aim:
      trace.redraw(owner, start, pull.velocity());
      // The pose follows only while aiming; the other steps leave the clip as it was.
      pose(anim, pull.rate());
      break;
    case SlingPull::Step::Dead:
    case SlingPull::Step::Release:
      trace.clear();
      break;
    case SlingPull::Step::Idle:
      break;
  }
  return f;
}

void SlingParts::setUp(SlingPull& pull, AimTrace& trace, float radius, float maxSpeed, const engine::ObjectRef& dot,
                       int dots, float g, float floorY) {
  pull.radius = radius;
  pull.maxSpeed = maxSpeed;
  trace.dotTemplate = dot;
  trace.count = dots;
  trace.g = g;
  trace.floorY = floorY;
}

void SlingParts::book(const std::vector<engine::Handle<ProgressBar>>& bars, int n, int dOk, int dFail,
                      engine::Object* item) {
  for (const auto& h : bars) {
    ProgressBar* bar = h.get();
    if (!bar) continue;
    // A miss at n = 2 puts the cross at index 2 and the count at 3.
    if (dFail > 0) bar->SetCross(n);
    if (dOk < 1) bar->SetCount(static_cast<float>(n + dOk + dFail));
    else bar->AddCount(item);
  }
}

void SlingParts::spin(engine::Object& item, float seconds, float turns, bool loop) {
  ObjectRotate* rot = item.getOrAddComponent<ObjectRotate>();
  rot->rotationTime = seconds;
  rot->rotationNumber = turns;
  rot->loop = loop;
  // Started last, once the time, turns and loop are set.
  rot->activateOnTap();
}

}  // namespace game
