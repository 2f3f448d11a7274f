/*
 * Switches the rider between two clips by how long ago a contact last ended, and passes contacts
 * on through two optional callbacks. Begin and stay both clear flyStartTime and an end sets it, so
 * OnFrame sees a flight only when no touch has followed.
 */
#include "game/games/arcade/GameGlideRunner.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void GameGlideRunner::OnCreated() {
  ObjBase::OnCreated();
  if (!onFlyAudios.empty()) rndFlyAudio = Randomizer(static_cast<int>(onFlyAudios.size()));
  engine::Object* holder = findWithNameDeep("anime");
  if (!holder) holder = &object();
  anime = holder->getOrAddComponent<engine::ClipAnimation>();
}

// The name check lets callers ask for a clip every frame without restarting it, and makes the fly
// sound play once per flight.
void GameGlideRunner::setClip(const engine::ClipRef& clip) {
  if (clip.name == currClip) return;
  ObjBase::PlayAnimation(anime.get(), clip);
  currClip = clip.name;
  if (clip.name == clipFly.name && !onFlyAudios.empty())
    playAudio(onFlyAudios[static_cast<size_t>(rndFlyAudio.GetRandom())]);
}

void GameGlideRunner::touching(const engine::Contact& contact) {
  setClip(clipRide);
  flyStartTime = -1;
  if (onCollisionEnter) onCollisionEnter(contact);
}

void GameGlideRunner::OnContactBegin(const engine::Contact& contact) { touching(contact); }
void GameGlideRunner::OnContactStay(const engine::Contact& contact) { touching(contact); }

// The timer starts even if another contact remains; the next stay of that contact sets it back to
// -1.
void GameGlideRunner::OnContactEnd(const engine::Contact& contact) {
  if (onCollisionExit) onCollisionExit(contact);
  flyStartTime = world().time();
}

// A rider that has not yet touched anything keeps -1 and so does not go into the fly clip.
void GameGlideRunner::OnFrame() {
  if (flyStartTime >= 0 && world().time() - flyStartTime > kFlyAfter) setClip(clipFly);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameGlideRunner, game::ObjBase, "GameGlideRunner") {
  using T = game::GameGlideRunner;
  t.setting("clipRide", &T::clipRide);
  t.setting("clipFly", &T::clipFly);
  t.setting("onFlyAudios", &T::onFlyAudios);
}
