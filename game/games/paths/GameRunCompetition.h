#pragma once
// The running competition: a race on the road against rivals that start
// ahead and drift back. Each obstacle the walker hits sends every rival
// forward, each bonus sends them back, a rival the walker runs into is
// pushed back, and a catch-up rule keeps the race close. Race mode (no
// catchRadius): after runTime the lead over the hindmost rival gives the
// stars and no lead fails. Catch mode: coming within catchRadius of the
// first rival wins, with stars by time.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/games/paths/RunRoad.h"

namespace game {

class GameRunCompetition_Enemy;
class ProgressFishki;

class GameRunCompetition : public RunRoad {
 public:
  static constexpr float kDefaultRunTime = 60;

  // ---- Settings ----
  float bonusSpeedRate = 20;
  std::vector<std::string> enemieNames;
  float enemieMoveSpeed = 100;
  float enemyFora = 300;
  float walkerMoveImpulse = 3;
  std::vector<engine::SoundRef> defaultAudios;
  float defaultAudiosDelayMin = 1;
  float defaultAudiosDelayMax = 3;
  float runTime = -1;
  float catchRadius = -1;

  // ---- State ----
  std::vector<engine::Handle<GameRunCompetition_Enemy>> enemies;
  engine::Handle<ProgressFishki> progressBar;
  float loseSpeed = 0;
  double lastAnimationSwitchTime = -1;
  double nextEnemyCorrectionTime = 0;
  double nextEnemyBumpTime = 0;
  float loseSpeedRateMin = 0.75f;
  float loseSpeedRateMax = 1.25f;
  double nextDefaultAudioTime = 0;
  std::optional<Randomizer> rndDefaultAudios;

  GameRunCompetition();
  void Init() override;
  void StartGame() override;
  void Update_This() override;
  int currStars() override;
  void gameOver() override;
  void onUp() { pushWalker(+1, walkerMoveImpulse, false); }
  void onDown() { pushWalker(-1, walkerMoveImpulse, false); }
  void onKeyboardUp() override { onUp(); }
  void onKeyboardRight() override { onUp(); }
  void onKeyboardDown() override { onDown(); }
  void onKeyboardLeft() override { onDown(); }

  bool catchMode() const { return catchRadius > 0; }
  // The distance covered in dt seconds at a speed rising from segsSpeedMin to segsSpeedMax over runTime.
  float calcRaceDist(double dt) const;
  float raceDist() const;      // s
  float raceDistFull() const;  // S
  // The rival with the least x (the earlier on a tie); null without rivals.
  GameRunCompetition_Enemy* hindmost() const;
  // The walker's x minus the hindmost rival's.
  float getOvertake() const;
  float getSegSpeed() const;

  void onObstacleCollide(engine::Object& obj);
  void onBonusCollide(engine::Object& obj);

 protected:
  float segSpeed() override { return getSegSpeed(); }
  void onCycleStart(float speed) override;

 private:
  void correctParams();
  void initEnemies();
  void initProgress();
  void updateProgress();
  void correctEnemies();
  void idleVoice();
  double runningTime() const;
};

}  // namespace game
