#pragma once
// The speed-against-time runner: the road speeds up with the time of play and
// the run is won when it reaches its top speed. Obstacles hold the speed-up
// back by obstacleTimeLost seconds, bonuses bring it forward by bonusTimeAdd,
// each with a floating message. Stars by time. The walker hops between lanes.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/games/paths/LaneRunner.h"
#include "game/games/paths/RunRoad.h"

namespace game {

class ProgressBar;

class GameRunTime : public LaneRunner<RunRoad> {
 public:
  // ---- Settings ----
  float bonusTimeAdd = 1;
  float obstacleTimeLost = 1;
  engine::ObjectRef bonusMessageProto;
  engine::ObjectRef obstacleMessageProto;

  // ---- State ----
  double startSpeedTime = -1;  // the speed clock's origin once a hit has moved it
  engine::Handle<engine::Object> bonusMessage, obstacleMessage;
  engine::Handle<ProgressBar> progressBar;

  // The slowest the road goes, a share of segsSpeedMin.
  float speedFloor() const;
  float getCurrSpeed();

  void Init() override;
  void StartGame() override;
  void Update_This() override;
  void gameOver() override;

  void onObstacleCollide(engine::Object& obj);
  void onBonusCollode(engine::Object& obj);
  void outMessage(engine::Object* proto, engine::Vec3 at);

 protected:
  float segSpeed() override { return getCurrSpeed(); }
  void onCycleStart(float speed) override;

 private:
  void moveClock(double seconds);
};

}  // namespace game
