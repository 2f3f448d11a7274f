#pragma once
// The race: a road seen in perspective. Obstacles, and now and then a bonus,
// come from a start point in the distance toward the lower edge of the screen,
// growing as they come; the racer (steered by scene behaviours) dodges the
// obstacles and may catch the bonuses. Whether an item hits is decided once,
// when it passes the racer's height, by a sphere cast from the camera through
// the racer. An obstacle costs a life, a bonus gives one back. The race is won
// when its time runs out, stars by lives lost, and failed when the lives run out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameRace : public Game {
 public:
  // ---- Settings ----
  std::string racerName;
  std::vector<engine::ObjectRef> bonusesProto;
  float bonusPeriod = 5;
  std::vector<engine::ObjectRef> obstaclesProtos;
  float obstacleAlphaStart = 0;
  float obstacleAlphaRiseRate = 0.5f;
  engine::Vec3 obstacleScaleStart{0, 0, 0};
  float obstacleStartShift = 100;
  float raceSpeed = 50;
  float obstaclePeriod = 2;
  engine::Vec3 obstacleStartPos{0, 0, 0};
  float raceTime = 30;
  int lifeCountMax = 5;
  std::string lifeProgressName = "PROGRESS-FAIL";
  std::string timeProgressName = "PROGRES";
  engine::SoundRef bonusAudio;
  engine::SoundRef crashAudio;

  // ---- State ----
  engine::Handle<engine::Object> racer;
  double lastObstTime = -1;
  std::vector<engine::Handle<engine::Object>> obstacles;
  engine::Handle<ProgressBar> lifeProgress;
  engine::Handle<ProgressBar> timeProgress;
  int lifeCount = 0;
  int minStarsForBonus = 1;
  double nextBonusTime = -1;

  void StartGame() override;
  void Init() override;
  int currStars() override;
  void Update_This() override;

  // The racer with its sphere collider and at least one obstacle template were found.
  bool Playable() const { return playable_; }

  void correctParams();
  engine::Object* generateObstacle();
  engine::Object* generateBonus();
  engine::Object* generateItem(engine::Object* proto, float dxFrom, float dxTo);
  void onObstacleCome(int64_t id);
  bool isCollided(engine::Object* obj);
  int getObstacleIndex(int64_t id) const;
  void stopObstacles();
  // The base fail after `delay` seconds.
  void GameFail(double delay);

 private:
  double now() const;
  // The length of a clip; a missing clip counts as none.
  double soundLength(const engine::SoundRef& clip);
  bool playable_ = false;
};

}  // namespace game
