#pragma once
// The balance: one angle, moved by the player's tilt of the device, by the
// pointer's horizontal place and by random pushes, turns the shakers and
// slides the movers sideways. Tipping past the limit ends the level: a fail
// before the first time mark, else a win with the stars held so far; holding
// out to the last mark wins with three. After the end the objects swing back
// to level, also behind the end menu.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameBallance : public Game {
 public:
  // ---- Settings (the three times are this game's own, not the level's) ----
  float forceMax = 20;
  std::vector<std::string> shakeNames;
  std::vector<std::string> moveNames;
  float delayTimeMin = 1;
  float delayTimeMax = 2;
  float maxShakeAngle = 45;
  float maxMoveWidth = 300;
  float timeCooper = 45;
  float timeSilver = 60;
  float timeGold = 90;

  // ---- State ----
  float force = 0;
  double nextForceTime = -1;
  float lastForce = 0;
  double lastForceTime = -1;
  double stopForceTime = -1;
  float currAngle = 0;
  std::vector<engine::Handle<engine::Object>> shakeObjs;
  std::vector<engine::Handle<engine::Object>> moveObjs;
  std::vector<engine::Vec3> moveObjsBasePos;
  engine::Vec2 mouseForceCore;
  engine::Handle<ProgressBar> progressBar;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void Update_This_Always() override;

  // The player's input in degrees per second: tilt and pointer.
  float getAcceleratorForce();
  // Elapsed time of the level so far.
  double elapsed() const { return elapsedTime(); }

 private:
  std::vector<engine::Handle<engine::Object>> getObjs(const std::vector<std::string>& names);
  engine::Vec2 MouseForceCore();
  float getRandomForce();
  void setShakersMovers(float dangle, float angle);
  double clock() const;
  bool pointerUsed_ = false;
};

}  // namespace game
