#pragma once
// The character of the helix tower: a rigid body that bounces on the tower's
// ledges. The first bounce fixes the upward speed of every later one, so it
// never gains height; a contact with an obstacle is reported as damage, one
// with an item as an item (and leaves its flight as it was). Its animator
// hears "landing", "damage", "down" and now and then "down-1" or "down-2".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class GameHelixJump_Jumper : public ObjBase {
 public:
  enum class JumpMode { None = 0, Up = 1, Down = 2, Landing = 3 };

  // ---- Settings ----
  engine::SoundRef onLandingAudio;
  std::vector<engine::SoundRef> onDamageAudios;
  engine::SoundRef onItemAudio;
  std::function<void(engine::Object*)> onDamage;
  std::function<void(engine::Object*)> onItem;

  // Tags matched against the touched collider; an empty tag matches nothing.
  void SetTags(const std::string& obstacle, const std::string& item);
  // From the next contact on the character stays where it lands.
  void Stop();
  // Holds the body still without gravity (before the start), or lets it fall.
  void Hold(bool hold);
  void CheckJumpMode();

  JumpMode mode() const { return mode_; }
  float bounceSpeed() const { return v_y; }
  bool stopped() const { return stopped_; }
  engine::Rigidbody* rigid();
  engine::Animator* animator();

  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;
  void OnFrame() override;

 private:
  void trigger(const std::string& name);
  void halt();
  bool matches(const std::string& tag, const std::string& wanted) const { return !wanted.empty() && tag == wanted; }

  Randomizer rndDamageAudio{0};
  bool rndMade_ = false;
  JumpMode mode_ = JumpMode::None;
  float v_y = 0;
  bool stopped_ = false;
  std::string tagObstacle;
  std::string tagItem;
  engine::Handle<engine::Animator> _animator;
  engine::Handle<engine::Rigidbody> _rigidBody;
  engine::Vec3 rigidVelocity;
};

}  // namespace game
