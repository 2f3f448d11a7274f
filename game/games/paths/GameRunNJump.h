#pragma once
// Run and jump: a runner runs on the spot while obstacles come at it one at a
// time, each carried past by its own clip. Two buttons (or the up and down
// arrows) make the runner jump or duck to clear them; a contact costs a life,
// a passing bonus gives one back. Lasting the run time wins, stars by fails;
// obstacles pass faster as the run goes on.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/data/Randomizer.h"

namespace game {

class GameRunNJump_Runner;
class ObjectBlink;
class ProgressBar;

class GameRunNJump : public Game {
 public:
  enum class RunState { RUN = 0, JUMP = 1, DOWN = 2 };

  // ---- Settings ----
  float runTime = 15;
  int maxFailCount = 3;
  std::string runnerName = "RUNNER";
  std::string damageName;
  float damageTime = 2;
  float runClipSpeed = 1;
  engine::ClipRef clipRun;
  engine::ClipRef clipJump;
  engine::ClipRef clipDown;
  engine::SoundRef audioJump;
  engine::SoundRef audioDown;
  std::vector<engine::SoundRef> audioRun;
  engine::SoundRef audioDamage;
  engine::SoundRef audioBonus;
  std::string buttonJumpName = "button-jump";
  std::string buttonDownName = "button-down";
  float minObstacleDelay = 2;
  float maxObstacleDelay = 4;
  float minObstacleTime = 3;
  float maxObstacleTime = 5;
  float minBonusDelay = 5;
  float maxBonusDelay = 10;
  std::string onDamageMessage;
  std::string progressBarName = "PROGRESS";
  std::string progressFailName = "PROGRESS-FAIL";

  // ---- State ----
  engine::Handle<GameRunNJump_Runner> runner;
  RunState runState = RunState::RUN;
  engine::Handle<engine::Object> objDamage;
  engine::Vec3 objDamageScale;
  std::vector<engine::Handle<engine::Object>> obstacles;
  engine::Handle<engine::Object> obstacle;
  Randomizer obstacleRnd{1};
  double nextObstacleTime = -1;
  double startObstacleTime = -1;
  std::vector<engine::Handle<engine::Object>> bonuses;
  engine::Handle<engine::Object> bonus;
  Randomizer bonusRnd{1};
  double nextBonusTime = -1;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  int failCount = 0;
  int lastFailCount = 0;
  bool doProgressFail = false;
  bool doGameFail = false;
  double lastBumpTime = -1;
  engine::Handle<ObjectBlink> runnerBlink;
  double nextRunAudioTime = -1;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This_Always() override;
  void Update_This() override;
  void onKeyboardUp() override { onJump(); }
  void onKeyboardDown() override { onDown(); }

  // The runner and at least one obstacle were found.
  bool Playable() const { return playable_; }

  void onJump();
  void onDown();
  void onBump(const std::string& tag);
  void closeDamage();
  float getObstacleTime();
  bool availableBonus();

 private:
  double now() const;
  double runningTime() const { return now() - startTime; }
  float uniform(float a, float b);
  void setRunnerClip(const engine::ClipRef& clip, float speed);
  void onBumpObstacle();
  void onBumpBonus();
  bool bumpCounts();
  static void setCollider(engine::Object* obj, bool enabled);
  // Starts one pass of the item's own clip lasting `passTime` seconds.
  void startPass(engine::Object* item, float passTime);
  void blinkRunner();
  void outDamage();
  void updateObstacle();
  void updateBonus();
  void updateProgressFail();
  bool playable_ = false;
};

}  // namespace game
