#pragma once
// The runner of the run-and-jump game: it reports the tag of whatever its
// collider touches (the parent's tag for an untagged part) and then puts its
// rigid body to sleep for a second.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class ClipAnimation;
class Rigidbody;
}  // namespace engine

namespace game {

class GameRunNJump_Runner : public ObjBase {
 public:
  static constexpr const char* kUntagged = "Untagged";

  std::function<void(const std::string&)> onBump;
  engine::Handle<engine::Rigidbody> rigidBody;
  engine::Handle<engine::ClipAnimation> anime;

  void OnFirstFrame() override;
  void OnContactBegin(const engine::Contact& contact) override;

  engine::ClipAnimation* GetAnimation();
  // The body, added without gravity when missing; it never sleeps on its own.
  engine::Rigidbody* getRigidBody();
  // Sleeps now and wakes after `delay` seconds (never, for 0 or less).
  void Sleep(double delay);
  void Sleep() { Sleep(0); }
  void WakeUp();
};

}  // namespace game
