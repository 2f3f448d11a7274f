#pragma once
// A sliding item of the hockey games: owns its rigid body (flat on the rink,
// without gravity, swept so that it never passes through a thin wall),
// reports a contact with the border in the next frame and any other contact
// at once, and stops a throw after its time limit or below a speed.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameHockey_Item : public TouchObject {
 public:
  // A throw counts as stopped no sooner than this after it began.
  static constexpr double kLeastMoveTime = 0.5;

  using Bump = std::function<void(int64_t, int64_t)>;
  using Report = std::function<void(int64_t)>;

  void Init(Bump bump, Report border, Report stop, float moveTime, float speedMin, const std::string& tag);
  engine::Rigidbody* getRigidBody();
  // Starts a throw: its clock runs from now and the velocity changes by `force`.
  void Throw(engine::Vec3 force);
  // Sends the item on again within the running throw: the throw's clock keeps
  // running, so a throw is decided within its time limit however often it is pushed.
  void Push(engine::Vec3 force);
  bool isThrown() const { return throwTime > 0; }
  double throwStartTime() const { return throwTime; }

  void OnFirstFrame() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void Update_This() override;

 private:
  double clock() const;
  float maxMoveTime = 3;
  float minSpeed = 0;
  Bump onBump;
  Report onBorder;
  Report onStop;
  bool borderDue_ = false;  // the border report waiting for the next frame
  engine::Handle<engine::Rigidbody> rigidBody;
  std::string borderTag;
  double throwTime = -1;
  double lastCollisionTime = -1;
};

}  // namespace game
