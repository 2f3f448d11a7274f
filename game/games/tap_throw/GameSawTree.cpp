/*
 * Turns finger movement into progress on a worker's clip and on the clips of the objects it works
 * on. Init finds the objects, freezes their clips at speed 0 and hooks the worker's touch; from
 * then on clip time moves by explicit sampling. onWorkerTouch opens a swipe by filling
 * lastTouchPos, Update_This turns each finger step into a signed rate, and updateWorkAnimation
 * adds it to countRate. While countRate is below 1 the game reads swipes; from 1 on, Update_This
 * waits for the reactors to stop and then wins.
 */
#include "game/games/tap_throw/GameSawTree.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/behaviours/Particles.h"

namespace game {

using engine::ClipAnimation;
using engine::Object;

void GameSawTree::Init() {
  if (Object* o = findWithNameDeep(opilkiName)) opilki = o->getComponent<ObjectParticle>();
  for (const std::string& name : reactorsNames) {
    Object* o = findWithNameDeep(name);
    auto* player = o ? o->getComponent<ObjectAnimationPlayer>() : nullptr;
    if (!player) {
      engine::log::warningOnce(object().name() + ": no reactor \"" + name + "\" with an animation player");
      continue;
    }
    reactors.emplace_back(player);
    // It stands at the start of its work clip.
    if (ClipAnimation* a = player->anime.get(); a && !player->clips.empty() && a->play(player->clips[0].name)) {
      if (auto* s = a->current()) s->speed = 0;
      setAnimationState(a, 0);
    }
  }
  Object* w = findWithNameDeep(workerName);
  ClipAnimation* anim = w ? w->getComponent<ClipAnimation>() : nullptr;
  if (anim && anim->play())
    if (auto* s = anim->current()) {
      s->speed = 0;
      s->time = 0;
    }
  worker = anim;
  // These checks guard later arithmetic: slideToSaw and countMax are divisors, and the size of
  // workSounds is the modulus that picks the next sound.
  if (!anim || !anim->current() || workSounds.empty() || slideToSaw <= 0 || countMax <= 0) {
    engine::log::warningOnce(object().name() + ": sawing needs the worker \"" + workerName +
                             "\" with its clip and some work sounds; it does nothing");
    inert_ = true;
    return;
  }
  if (!w->getComponent<engine::Collider>()) w->addComponent<engine::BoxCollider>();
  auto* touch = w->getOrAddComponent<TouchObject>();
  touch->onTouchActionExternId = engine::bindWeak(this, &GameSawTree::onWorkerTouch);
}

double GameSawTree::workerTime() const {
  ClipAnimation* a = worker.get();
  auto* s = a ? a->current() : nullptr;
  return s ? s->time : 0;
}

// Takes a fraction of the clip, not seconds: 0.25 of a 2 second clip samples it at 0.5.
void GameSawTree::setAnimationState(ClipAnimation* animation, float rate) {
  auto* s = animation ? animation->current() : nullptr;
  if (!s) return;
  s->time = std::clamp(rate, 0.0f, 1.0f) * s->length();
  animation->sample(*s);
}

void GameSawTree::onWorkerTouch(int64_t /*id*/) {
  if (!IsRunning() || inert_) return;
  // Set once per swipe: while a position is held, another touch event must not move the reference
  // point, or the distance since the last update would be lost.
  if (lastTouchPos == TouchObject::NULL_VECTOR2) lastTouchPos = TouchObject::getTouchPoint();
}

void GameSawTree::sawdust(bool on) {
  if (ObjectParticle* p = opilki.get()) {
    if (on) p->StartParticles();
    else p->StopParticles();
  }
}

void GameSawTree::Update_This() {
  if (!IsRunning() || inert_) return;
  if (countRate < 1) {
    if (TouchObject::getTouchPointScreen() == TouchObject::NULL_VECTOR2) {
      // Lifting the finger ends the swipe. A finger that comes down elsewhere leaves this value
      // null, so its movement does no work.
      lastTouchPos = TouchObject::NULL_VECTOR2;
      sawdust(false);
    } else if (lastTouchPos != TouchObject::NULL_VECTOR2) {
      const engine::Vec2 p = TouchObject::getTouchPoint();
      const engine::Vec2 d = p - lastTouchPos;
      // The length uses both axes, but the sign comes from x alone. With slideToSaw 300, a step of
      // (-30, 40) is 50 long and gives -0.167.
      float rate = d.length() / slideToSaw;
      if (d.x < 0) rate = -rate;
      updateWorkAnimation(rate);
      // Moving the reference on makes the next update measure its own step, not the whole swipe
      // again.
      lastTouchPos = p;
    }
    return;
  }
  sawdust(false);
  // Runs once the work is done: a single reactor still playing, or with entries left in itemsList,
  // puts the win off to a later update.
  for (const auto& h : reactors)
    if (h && (h->IsPlaying() || !h->itemsList.empty())) {
      engine::log::info(h->object().name() + " is playing");
      return;
    }
  finished = true;
  GameWin();
}

void GameSawTree::updateWorkAnimation(float rate) {
  if (countRate >= 1) return;
  sawdust(rate != 0);
  auto* s = worker ? worker->current() : nullptr;
  if (!s) return;
  const double len = s->length();
  // Work counts only if the clip stood strictly between its ends before this step, so pushing on
  // against either end earns nothing. With countMax 20, a rate of 0.5 adds 0.0125; a full job
  // takes rates summing to 40 in size.
  if (s->time > 0 && s->time < len) countRate += std::fabs(rate / static_cast<float>(countMax)) * 0.5f;
  s->time = std::clamp(s->time + len * rate, 0.0, len);
  worker->sample(*s);
  if (countRate < 1) {
    for (const auto& h : reactors)
      if (h) setAnimationState(h->anime.get(), countRate);
  } else {
    // Reached once per job, since the check at the top returns as soon as countRate is 1 or more.
    endReactors();
  }
  // Plays on the first stroke and on each change of sign. Rates 0.1, 0.2, 0, 0.1, -0.1 sound at
  // the first and the last; a zero rate leaves rateLast as it was.
  if (countRate < 1 && rate != 0 && (rateLast == 0 || (rate < 0) != (rateLast < 0))) {
    rateLast = rate;
    playAudio(workSounds[static_cast<size_t>(countWorkSound)]);
    countWorkSound = (countWorkSound + 1) % static_cast<int>(workSounds.size());
  }
}

// By index, clip 0 is the one the work scrubs and clip 1 is the ending. The ending is added to the
// animation if it isn't there yet, and must have wrap mode once.
void GameSawTree::endReactors() {
  for (const auto& h : reactors) {
    ObjectAnimationPlayer* r = h.get();
    if (!r) continue;
    ClipAnimation* a = r->anime.get();
    const bool hasEnd = r->clips.size() >= 2 && a && (a->hasClip(r->clips[1].name) || a->addClip(r->clips[1].name));
    auto* end = hasEnd ? a->state(r->clips[1].name) : nullptr;
    if (!end || end->wrap != engine::WrapMode::once) {
      // An end clip that is missing or never ends would hold the win for ever.
      engine::log::warning(r->object().name() + ": no end clip that finishes; the work counts as done");
      r->Stop();
      continue;
    }
    r->Play(1);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSawTree, game::Game, "GameSawTree") {
  using T = game::GameSawTree;
  t.setting("workerName", &T::workerName);
  t.setting("reactorsNames", &T::reactorsNames);
  // Must be above zero, like countMax below, or Init leaves the game inert.
  t.setting("slideToSaw", &T::slideToSaw);
  t.setting("countMax", &T::countMax);
  t.setting("workSounds", &T::workSounds);
  t.setting("opilkiName", &T::opilkiName);
}
