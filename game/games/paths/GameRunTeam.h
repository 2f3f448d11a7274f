#pragma once
// The team run: two runners run on the spot while obstacles slide across the
// screen along one line; each runner has its own jump button (and arrow key).
// An obstacle reaching a running runner bumps it, one fail each; a jumping
// runner is not hit. Lasting the race time wins, stars by fails; obstacles
// start more often and move faster as the race goes on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class GameRunTeam_Runner;
class ProgressBar;

class GameRunTeam : public Game {
 public:
  // ---- Settings ----
  std::vector<std::string> runnerNames;
  std::vector<engine::ObjectRef> obstacleProtos;
  float maxObstacleDelay = 2;
  float minObstacleDelay = 1;
  float minObstacleSpeed = 300;
  float maxObstacleSpeed = 800;
  int dir = 1;
  float raceTime = 90;
  std::string obstacleTag = "OBSTACLE";
  float obstacleSize = 1000;
  int failCountMax = 5;

  // ---- State ----
  int failCount = 0;
  int dFailCount = 0;
  double nextStartTime = -1;
  std::vector<engine::Handle<engine::Object>> obstacles;
  std::vector<engine::Handle<GameRunTeam_Runner>> runners;
  Randomizer rnd{1};
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { onJump1(); }
  void onKeyboardRight() override { onJump2(); }

  // Two runners and an obstacle template were found.
  bool Playable() const { return playable_; }

  void onJump1() { onJump(0); }
  void onJump2() { onJump(1); }
  void onObstacle(int64_t id);
  void StopObstacle(engine::Object* obj);
  // The race's own stop: obstacles halt where they are, runners stand.
  void StopGame();

 private:
  double now() const;
  float progressOfRace() const;
  double getNextStartTime() const;
  float getSpeed() const;
  void StartObstacle();
  void onJump(size_t runner);
  bool playable_ = false;
};

}  // namespace game
