#pragma once
// A plant spot of the diving game: hidden until activated, then it grows to
// its full size over `growTime`, stays `lifeTime`, fades over `growTime` and,
// when it has faded, calls its die action (the plant was lost). Taking the
// plant deactivates it at once, without the die action.
#include <functional>

#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameCraftDive_Item : public ObjBase {
 public:
  engine::Vec3 baseScale{0, 0, 0};
  float growTime = 1;
  float lifeTime = 1;
  double startLifeTime = -1;
  bool isActive = false;
  std::function<void()> onDieAction;

  void OnFirstFrame() override;
  void OnFrame() override;
  void Activate(float grow, float life, std::function<void()> onDie);
  void DeActivate();
  void Reset();
  bool IsActive() const { return isActive; }
  void onGrowComplete();
  void onLifeComplete();
  void onDie();

 private:
  bool scaled_ = false;  // baseScale taken
};

}  // namespace game
