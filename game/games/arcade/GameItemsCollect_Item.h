#pragma once
// One item of the collecting game: it sleeps for its own time, turns ready
// (its colour changes), stays ready for a while and then falls off the
// screen. A tap once it has woken sends it flying up instead.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameItemsCollect_Item : public ObjBase {
 public:
  enum class State { NONE = 0, SLEEP = 1, READY = 2, FALL = 3, COLLECTED = 4 };

  // ---- Settings (set by the game) ----
  engine::Color colorOff{0, 0, 0, 1};
  engine::Color colorOn{1, 1, 1, 1};
  float sleepTime = -1;
  float lifeTime = -1;
  float fallTime = 1;
  std::function<void(int64_t)> onFallAction;
  std::function<void(int64_t)> onLostAction;
  std::function<void(int64_t)> onCollectAction;

  // ---- State ----
  double startTime = -1;
  State state = State::NONE;

  bool Ready() const { return state != State::SLEEP; }

  void OnFirstFrame() override;
  void OnFrame() override;
  // Starts the sleep now.
  void Go();
  void Take();
  void setColor(engine::Color c, float dt);
  void onLost();
  void onCollected();

 private:
  float halfHeight() const;
};

}  // namespace game
