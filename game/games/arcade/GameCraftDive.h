#pragma once
// Gathering under water: the diver moves left and right above a row of plant
// spots ("button-left", "button-right", the arrow keys) and reaches down
// ("button-take", the down key) to take the one plant that grows. A plant
// that fades before it is taken is a mistake, and so is an obstacle (tagged
// "OBSTACLE") within reach of the diver's body, at most one a second. After
// `maxCount` plants the level is won with stars by the mistakes; the
// `maxFailCount`-th mistake loses it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class GameCraftDive_Item;
class SFX;

class GameCraftDive : public Game {
 public:
  enum class Mode { IDLE = 0, MOVE = 1, TAKE = 2 };

  // ---- Settings ----
  std::string plantsContainer = "PLANTS";
  std::string playerName = "PLAYER";
  std::string playerBumperName = "body";
  std::string obstacleTag = "OBSTACLE";
  float obstacleBumpDist = 50;
  engine::ObjectRef obstacleBumpSFXProto;
  engine::ClipRef clipIdle, clipMove, clipTake;
  engine::SoundRef audioMove, audioTake, audioCatch, audioLost;
  float playerMoveTime = 0.5f;
  int startDir = -1;
  float deepTime = 0.5f;
  engine::ObjectRef waterSplashProto;
  float waterSplashDelay = 0;
  int maxCount = 20;
  int maxFailCount = 5;
  float plantGrowTime = 0.5f;
  float plantLifeTimeMax = 5;
  float plantLifeTimeMin = 2;
  float lastObstacleBump = -1;

  // ---- State ----
  engine::Handle<engine::Object> playerObj, playerBumper;
  Mode playerMode = Mode::IDLE;
  int playerDir = -1;
  std::vector<engine::Handle<engine::Object>> obstacles;
  std::vector<engine::Handle<GameCraftDive_Item>> plants;
  int currPosIndex = 0;
  int currPlantIndex = -1;
  std::unique_ptr<Randomizer> rnd;
  engine::Handle<SFX> obstacleBumpSfx;
  int count = 0;
  int failCount = 0;
  engine::Handle<ProgressBar> progress, progressFail;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }
  void onKeyboardDown() override { onTake(); }

  void onLeft();
  void onRight();
  void onTake();
  void moveToDirComplete();
  // The plant's stay: from the maximum to the minimum as the plants are finished.
  float plantLife() const;
  bool isInert() const { return inert_; }

 private:
  void moveToDir(int dir);
  void startPlayer(Mode mode);
  void startPlant();
  void catchPlant();
  void onLostPlant();
  void onObstacleBump();
  void showFails();
  void GameOver(bool win);
  bool accepts() const { return !inert_ && playerMode == Mode::IDLE && IsRunning(); }
  bool inert_ = false;
};

}  // namespace game
