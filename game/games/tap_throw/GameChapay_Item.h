#pragma once
// One piece of the flick game: owns the piece's rigid body (made without
// gravity and flat on the board when the scene gives none), is flicked by a
// velocity change, reports a contact in the frame after it (a border or a
// bump) and, once flicked, its stop.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameChapay_Item : public TouchObject {
 public:
  // Least time after a flick before the piece may count as stopped, and the
  // speed below which it does.
  static constexpr double kLeastMoveTime = 0.5;
  static constexpr float kStopSpeed = 5;

  void Init(std::function<void(int64_t)> bump, std::function<void(int64_t)> border,
            std::function<void(int64_t)> stop, float moveTime, const std::string& tag);
  void Throw(engine::Vec3 force);
  engine::Rigidbody* getRigidBody();
  bool isMoving() const { return throwTime > 0; }

  void OnFirstFrame() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void Update_This() override;

  float maxMoveTime = 3;
  std::string borderTag;
  std::function<void(int64_t)> onBump;
  std::function<void(int64_t)> onBorder;
  std::function<void(int64_t)> onStop;

 private:
  double clock() const;
  std::function<void(int64_t)>* onUpdateAction = nullptr;
  engine::Handle<engine::Rigidbody> rigidBody;
  double throwTime = -1;
  double lastCollisionTime = -1;
};

}  // namespace game
