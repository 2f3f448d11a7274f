#pragma once
// Defence: for a fixed time pests appear at spawn points and fly to the
// nearest of the defended characters; the player taps them away. Every pest
// that reaches the characters drains their common life while it stays. The
// level is won when the time is up and fails when the life runs out; the stars
// come from the life left. Pests come more often and faster as time goes on.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class TouchObject;

class GameDefence : public Game {
 public:
  enum class AlianState { WAIT = 0, GO = 1, ATTACK = 2 };

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;  // time, 0 up to gameTime
  int gameTime = 90;
  std::vector<engine::Handle<engine::Animator>> persons;  // "idle" and "alarm"
  engine::ObjectRef alienProto;
  engine::ObjectRef aliensPlaces;  // its children are the spawn points
  float attackRadius = 0;
  float attackDamage = 10;  // life a second for each attacker
  int maxPersonsLife = 100;
  float delayMax = 3;
  float delayMin = 1;
  float goTimeMax = 5;
  float goTimeMin = 2;
  std::vector<engine::SoundRef> alienOutSounds;
  std::vector<engine::SoundRef> personsDamageSounds;

  // ---- State ----
  struct Alien {
    engine::ObjectRef object;
    AlianState state = AlianState::GO;
    bool tapped = false;  // flying off: its walk will not end in an attack
  };
  std::vector<Alien> aliens;
  float life = 0;
  double lastAlienTime = -1;
  double lastDamageTime = -1;
  std::string currTrigger;

  void Init() override;
  int currStars() override;
  void Update_This() override;

  void AlienGoComplete(engine::Object* alien);
  void OnAlienFlyOutComplete(engine::Object* alien);
  void OnAlienTap(TouchObject& alien);

  float GetDelay() const;
  float GetGoTime() const;
  float GetLife(int stars) const;
  void SetTrigger(const std::string& trigger);
  int attackers() const;

 private:
  void StartAlian();
  Alien* find(engine::Object* alien);
  std::vector<engine::ObjectRef> places;
  Randomizer rndPlaces{1};
  Randomizer rndAlienOutSound{1};
  Randomizer rndPersonsDamageSound{1};
};

}  // namespace game
