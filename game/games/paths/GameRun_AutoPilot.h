#pragma once
// Pushes the runner's walker up or down at random waits, on its own clock
// (a menu's pause does not stop it); stopped for good at the end of the run.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace game {

class GameRun_AutoPilot : public engine::Component {
 public:
  // ---- Settings ----
  float pushDelayMin = 1;
  float pushDelayMax = 5;
  float pushImpulse = 100;

  // ---- State ----
  engine::Handle<engine::Rigidbody> body;
  double nextPushTime = -1;
  std::function<void()> onUp, onDown;

  void Init(float impulse, engine::Rigidbody* walkerBody, std::function<void()> up, std::function<void()> down);
  void Play() { nextPushTime = generatePushTime(); }
  void Stop() { nextPushTime = -1; }
  void StopAll();
  void PushBody();
  void PushBody(engine::Vec3 impulse);
  double generatePushTime();
  void OnFrame() override;
};

}  // namespace game
