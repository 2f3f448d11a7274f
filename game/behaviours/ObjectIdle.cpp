/*
 * Plays clips and fires animator triggers in answer to movement, messages and the world clock.
 * Component lookups are kept in handles, and a lookup that found nothing turns the later steps
 * into no-ops. The movement part measures displacement between frames, while the idle part runs a
 * timer that OnCreated must set up, together with the random picker, before the first OnFrame.
 */
#include "game/behaviours/ObjectIdle.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

// ---- ObjectAnimatorOnMove --------------------------------------------------

void ObjectAnimatorOnMove::OnFirstFrame() {
  lastPos = object().localPosition();
  lastTime = world().time();
  anime = object().getComponent<engine::ClipAnimation>();
  auto* a = anime.get();
  if (!a) {
    engine::log::debug("no animation found");
    return;
  }
  // Speed zero holds the clip still until OnFrame has a first displacement to measure.
  if (auto* s = a->current()) s->speed = 0;
  a->play();
}

void ObjectAnimatorOnMove::OnFrame() {
  auto* a = anime.get();
  if (!a) return;
  const double now = world().time();
  const double elapsed = now - lastTime;
  // Returning before lastPos is updated avoids a division by zero and keeps the movement for the
  // next frame that has elapsed time.
  if (elapsed <= 0) return;
  const engine::Vec3 d = object().localPosition() - lastPos;
  // The weighted axes are summed with their signs: with rate (1, 1, 1), moving 3 in x and -1 in y
  // within 0.5 s gives speed 4. A negative sum gives a negative speed.
  if (auto* s = a->current())
    s->speed = static_cast<float>((d.x * rate.x + d.y * rate.y + d.z * rate.z) / elapsed);
  lastPos = object().localPosition();
  lastTime = now;
}

// ---- ObjectAnimatorTrigger -------------------------------------------------

void ObjectAnimatorTrigger::CatchMessage(const std::string& message) {
  // The first match wins, so a message listed twice fires the trigger at its first position.
  auto it = std::find(messagesToStart.begin(), messagesToStart.end(), message);
  if (it == messagesToStart.end()) return;
  const auto i = static_cast<size_t>(it - messagesToStart.begin());
  if (i >= triggers.size()) return;
  // The search happens once, even if it finds no animator; one added later is not picked up.
  if (!looked_) {
    animator_ = object().getComponent<engine::Animator>();
    looked_ = true;
  }
  if (auto* an = animator_.get()) an->setTrigger(triggers[i]);
}

// ---- ObjectIdle ------------------------------------------------------------

double ObjectIdle::nextDelay() {
  return world().time() + world().random().range(delayMin, delayMax);
}

void ObjectIdle::OnCreated() {
  auto* a = object().getComponent<engine::ClipAnimation>();
  if (!a) a = object().addComponent<engine::ClipAnimation>();
  anime = a;
  rndClip = Randomizer(static_cast<int>(clips.size()));
  rndSize_ = clips.size();
  nextClipTime = nextDelay();
  PlayAnimation(a, clipIdle);
}

void ObjectIdle::OnFrame() {
  auto* a = anime.get();
  if (!a) return;
  // A due clip is started even if another is still playing. The next delay counts from this start,
  // not from the clip's end.
  if (world().time() >= nextClipTime) {
    nextClipTime = nextDelay();
    if (clips.empty()) {
      // Nothing to draw from: keep to the idle clip.
      if (!warnedEmpty_) engine::log::warning("ObjectIdle on " + object().name() + ": no clips to play besides the idle one");
      warnedEmpty_ = true;
      if (!a->isPlaying()) PlayAnimation(a, clipIdle);
      return;
    }
    // Only the count matters to the picker, since it hands out indexes; replacing clips by equally
    // many needs no rebuild.
    if (rndSize_ != clips.size()) {  // clips set after creation
      rndClip = Randomizer(static_cast<int>(clips.size()));
      rndSize_ = clips.size();
    }
    const int i = rndClip.GetRandom();
    if (i >= 0 && i < static_cast<int>(clips.size())) PlayAnimation(a, clips[static_cast<size_t>(i)]);
  } else if (!a->isPlaying()) {
    PlayAnimation(a, clipIdle);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectAnimatorOnMove, game::ObjBase, "ObjectAnimatorOnMove") {
  t.setting("rate", &game::ObjectAnimatorOnMove::rate);
}

ENGINE_COMPONENT_NAMED(game::ObjectAnimatorTrigger, game::ObjBase, "ObjectAnimatorTrigger") {
  t.setting("triggers", &game::ObjectAnimatorTrigger::triggers);
  t.setting("messagesToStart", &game::ObjectAnimatorTrigger::messagesToStart);
}

ENGINE_COMPONENT_NAMED(game::ObjectIdle, game::ObjBase, "ObjectIdle") {
  t.setting("clipIdle", &game::ObjectIdle::clipIdle);
  t.setting("clips", &game::ObjectIdle::clips);
  t.setting("delayMin", &game::ObjectIdle::delayMin);
  t.setting("delayMax", &game::ObjectIdle::delayMax);
}
