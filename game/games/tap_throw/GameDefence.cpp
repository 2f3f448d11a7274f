/*
 * Drives a timed defence from Update_This, which drains life, spawns pests and ends the level, in
 * that order. StartAlian enters a pest in aliens as GO and starts its flight together with a wait
 * of equal length; AlienGoComplete then turns it into ATTACK unless it was tapped on the way.
 * Attackers found in that shared list cost life on each update. A tap starts a short flight
 * upwards, after which OnAlienFlyOutComplete removes the entry and the object.
 */
#include "game/games/tap_throw/GameDefence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

namespace {
// Plays nothing for an empty list, and checks the drawn index against the list before using it.
void playFrom(ObjBase& who, const std::vector<engine::SoundRef>& clips, Randomizer& bag) {
  if (clips.empty()) return;
  const int i = bag.GetRandom();
  if (i >= 0 && i < static_cast<int>(clips.size())) who.playAudio(clips[i]);
}
}  // namespace

float GameDefence::GetLife(int stars) const {
  if (stars == 3) return static_cast<float>(maxPersonsLife);
  if (stars == 2) return maxPersonsLife * 0.5f;
  return 0;
}

// Falls in a straight line from delayMax to delayMin over the level. By default, 45 s into 90
// gives 3 - 0.5 * 2 = 2 s between pests. A gameTime of zero counts as the end of the level and
// avoids the division.
float GameDefence::GetDelay() const {
  const float p = gameTime > 0 ? static_cast<float>(elapsedTime() / gameTime) : 1.0f;
  return delayMax + p * (delayMin - delayMax);
}

// Follows the same line as GetDelay: halfway through, the defaults 5 and 2 give a flight of 3.5 s.
float GameDefence::GetGoTime() const {
  const float p = gameTime > 0 ? static_cast<float>(elapsedTime() / gameTime) : 1.0f;
  return goTimeMax + p * (goTimeMin - goTimeMax);
}

// Update_This asks for a trigger on each pass, so a repeated one is dropped here and the animators
// are set only on a change.
void GameDefence::SetTrigger(const std::string& trigger) {
  if (trigger == currTrigger) return;
  for (auto& h : persons)
    if (engine::Animator* a = h.get()) a->setTrigger(trigger);
  currTrigger = trigger;
}

// A tap leaves the state as it is, so a pest that was already attacking counts until its flight
// upwards ends.
int GameDefence::attackers() const {
  return static_cast<int>(std::count_if(aliens.begin(), aliens.end(),
                                        [](const Alien& a) { return a.state == AlianState::ATTACK; }));
}

// The pointer leads into the vector and is good only until aliens next changes. Callers pass a
// live pest, since null would match an entry whose object is gone.
GameDefence::Alien* GameDefence::find(engine::Object* alien) {
  for (Alien& a : aliens)
    if (a.object.get() == alien) return &a;
  return nullptr;
}

void GameDefence::Init() {
  rndAlienOutSound = Randomizer(static_cast<int>(alienOutSounds.size()));
  rndPersonsDamageSound = Randomizer(static_cast<int>(personsDamageSounds.size()));
  for (engine::Object* p : GetChildsList(aliensPlaces.get())) places.emplace_back(p);
  rndPlaces = Randomizer(static_cast<int>(places.size()));
  // These warnings do not stop the level: StartAlian returns early on the same conditions and the
  // clock runs on.
  if (places.empty()) engine::log::warningOnce(object().name() + ": no spawn points; no pest comes");
  if (!alienProto) engine::log::warningOnce(object().name() + ": no pest template; no pest comes");
  if (persons.empty()) engine::log::warningOnce(object().name() + ": no characters to defend; no pest comes");
  if (engine::Object* proto = alienProto.get()) proto->setActive(false);
  if (ProgressBar* bar = progress.get()) bar->Init(gameTime, 0);
  if (interFace) {
    interFace->InitStars(static_cast<float>(maxPersonsLife), maxPersonsLife * 0.5f, 0, 0);
    interFace->SetProgressCircle(maxPersonsLife, maxPersonsLife, std::to_string(maxPersonsLife));
  }
  life = static_cast<float>(maxPersonsLife);
}

// Full life gives three stars and half gives two: with 100 as maximum, 50 is two stars and 49 is
// one. It does not return zero, because a loss goes through GameFail instead.
int GameDefence::currStars() {
  if (life >= maxPersonsLife) return 3;
  if (life >= maxPersonsLife * 0.5f) return 2;
  return 1;
}

void GameDefence::Update_This() {
  if (!IsRunning()) return;
  const double t = world().time();
  const int n = attackers();
  if (n == 0) {
    SetTrigger("idle");
    // Ends the current attack, so the time without attackers is not charged when the next one
    // begins.
    lastDamageTime = -1;
  } else {
    // The first update of an attack only plays the sound and notes the time; life drains from the
    // second on.
    if (lastDamageTime > 0) {
      // Scales with time and with the number of attackers: two of them at 10 a second cost 1 life
      // in 0.05 s.
      life = std::max(0.0f, life - attackDamage * static_cast<float>(t - lastDamageTime) * n);
      // Rounded up, so the display reaches 0 only when the life really has.
      const int shown = static_cast<int>(std::ceil(life));
      if (interFace) interFace->SetProgressCircle(maxPersonsLife, shown, std::to_string(shown));
      SetTrigger("alarm");
      if (life <= 0) {
        finished = true;
        GameFail();
      }
    } else {
      playFrom(*this, personsDamageSounds, rndPersonsDamageSound);
    }
    lastDamageTime = t;
  }
  // The negative start value brings the first pest on the first running update.
  if (lastAlienTime < 0 || t - lastAlienTime >= GetDelay()) {
    StartAlian();
    lastAlienTime = t;
  }
  const double e = elapsedTime();
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(e));
  // The HasEnded test keeps a level that failed a few lines above from also being won in the same
  // update.
  if (!HasEnded() && e >= gameTime) {
    finished = true;
    // The life lost is reported rounded up: 72.5 left of 100 gives 28.
    GameWin(currStars(), "missed", static_cast<int>(std::ceil(maxPersonsLife - life)));
    SetTrigger("idle");
    for (Alien& a : aliens)
      if (engine::Object* o = a.object.get()) Delete(o);
    aliens.clear();
  }
}

void GameDefence::StartAlian() {
  engine::Object* proto = alienProto.get();
  if (!proto || places.empty() || persons.empty()) return;
  engine::Object* place = places[rndPlaces.GetRandom()].get();
  if (!place) return;
  engine::Object* alien = world().clone(proto, &object());
  if (!alien) return;
  alien->setPosition(place->position());
  alien->setLocalScale(place->localScale());
  alien->setActive(true);
  // Listed before the flight starts, because taps and AlienGoComplete look the pest up through
  // find and ignore one that is not there.
  aliens.push_back({alien, AlianState::GO, false});
  TouchObject* touch = alien->getComponent<TouchObject>();
  if (!touch) touch = alien->addComponent<TouchObject>();
  touch->onTapActionExtern = [h = engine::Handle<GameDefence>(this), t = engine::Handle<TouchObject>(touch)] {
    if (GameDefence* game = h.get())
      if (TouchObject* o = t.get()) game->OnAlienTap(*o);
  };
  if (!alien->getComponent<engine::Collider>()) alien->addComponent<engine::BoxCollider>();
  // The character nearest in x; the first on a tie.
  engine::Object* target = nullptr;
  float best = std::numeric_limits<float>::max();
  for (auto& h : persons) {
    engine::Animator* a = h.get();
    if (!a) continue;
    const float dx = std::fabs(a->object().position().x - alien->position().x);
    if (dx < best) {
      best = dx;
      target = &a->object();
    }
  }
  if (!target) return;
  const engine::Vec3 from = alien->position();
  const engine::Vec3 d{target->position().x - from.x, target->position().y - from.y, 0};
  const float len = d.length();
  // Stops attackRadius short of the character: at distance 500 and radius 100 the pest covers 0.8
  // of the way. A pest already on the spot stays there, which avoids dividing by zero.
  const engine::Vec3 stop = len > 0 ? from + d * ((len - attackRadius) / len) : from;
  engine::AnimArgs args;
  args.time = GetGoTime();
  args.ease = engine::EaseType::linear;
  engine::anim::moveTo(alien, stop, args);
  // Uses the same time as the move. The pest is held by reference because it may be tapped away
  // and deleted before the wait ends.
  waitSeconds(args.time, [this, h = engine::ObjectRef(alien)] { AlienGoComplete(h.get()); });
}

void GameDefence::AlienGoComplete(engine::Object* alien) {
  if (!IsRunning() || !alien) return;
  Alien* a = find(alien);
  // A pest tapped on its way flies off instead.
  if (a && !a->tapped) a->state = AlianState::ATTACK;
}

void GameDefence::OnAlienTap(TouchObject& touch) {
  // Taps before the start or after the end change nothing.
  if (!IsRunning()) return;
  engine::Object* alien = &touch.object();
  Alien* a = find(alien);
  if (!a) return;
  // The arrival wait is still pending, and this flag keeps it from turning the pest into an
  // attacker.
  a->tapped = true;
  engine::AnimArgs args;
  args.time = 0.5;
  args.ease = engine::EaseType::linear;
  engine::anim::moveTo(alien, alien->position() + engine::Vec3{0, 500, 0}, args);
  waitSeconds(args.time, [this, h = engine::ObjectRef(alien)] { OnAlienFlyOutComplete(h.get()); });
  playFrom(*this, alienOutSounds, rndAlienOutSound);
}

void GameDefence::OnAlienFlyOutComplete(engine::Object* alien) {
  // Null when the pest was deleted before its flight ended, as the win in Update_This does.
  if (!alien) return;
  // The entry is matched through its live object, so it has to go before Delete.
  aliens.erase(std::remove_if(aliens.begin(), aliens.end(), [&](const Alien& a) { return a.object.get() == alien; }),
               aliens.end());
  Delete(alien);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameDefence, game::Game, "GameDefence") {
  using T = game::GameDefence;
  t.setting("progress", &T::progress);
  t.setting("gameTime", &T::gameTime);
  t.setting("persons", &T::persons);
  t.setting("alienProto", &T::alienProto);
  t.setting("aliensPlaces", &T::aliensPlaces);
  t.setting("attackRadius", &T::attackRadius);
  t.setting("attackDamage", &T::attackDamage);
  t.setting("maxPersonsLife", &T::maxPersonsLife);
  t.setting("delayMax", &T::delayMax);
  t.setting("delayMin", &T::delayMin);
  t.setting("goTimeMax", &T::goTimeMax);
  t.setting("goTimeMin", &T::goTimeMin);
  t.setting("alienOutSounds", &T::alienOutSounds);
  t.setting("personsDamageSounds", &T::personsDamageSounds);
}
