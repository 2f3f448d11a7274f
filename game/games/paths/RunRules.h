#pragma once
// The rules of the collecting runners on the shared road: progress by run
// time, by items or by the level's copper time; fails counted against a
// maximum and taken back by bonuses; stars by fails or by time; the fail
// timer; the win delay and the ending. The runners differ in the hit radii,
// the cool-down of a counted obstacle and how the walker recovers from a hit.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/games/paths/RunRoad.h"

namespace game {

class ProgressBar;

class RunRules : public RunRoad {
 public:
  // ---- Settings ----
  int bonusValue = 1;
  std::vector<engine::SoundRef> onItemAudios;
  engine::SoundRef onItemMissAudio;
  float runTime = -1;
  int itemsCountMax = 20;
  int failCountMax = 5;
  float failAddTime = -1;
  bool countMissedItems = false;
  std::string progressFailName = "PROGRESS-FAIL";

  // ---- State ----
  int itemsCount = 0;
  float failCount = 0;
  engine::Handle<ProgressBar> progressBar, progressFail;
  double lastProgressTime = -1;
  double lastFailAddTime = -1;
  std::optional<Randomizer> rndItemAudios;

  // ---- Options of a runner ----
  double obstacleCooldown = 0.3;  // a counted obstacle counts again only after this

  RunRules();

  // The most fails that still give `stars` with a maximum of `maxFails`.
  static int failsFor(int stars, int maxFails);
  int getFailCount(int stars) const { return failsFor(stars, failCountMax); }
  int getFailCount() const;
  float getPrograssMax() const;
  float getProgress() const;
  // Stars by fails: the level has no copper time and fails are counted.
  bool starsByFails() const { return timeCopper <= 0 && failCountMax > 0; }
  int currStars() override;

  // The one place where fails change.
  void addFailCount(const engine::SoundRef& clip, int change = 1);

  void onItemCollide(engine::Object& obj);
  void onBonusCollide(engine::Object& obj);
  void onObstacleCollide(engine::Object& obj);
  void onItemMissed(engine::Object& obj);

  void StartGame() override;
  void gameOver() override;

 protected:
  // Progress bar, fail bar and star display. False (logged, inert) for a progress maximum of 0 or less.
  bool initProgress();
  // The hit tests of one frame, items first; true when an item or a bonus was taken.
  bool judgeFrame(float itemR, float bonusR, float obstacleR);
  void failTimer();
  void progressAndWin();
  float segSpeed() override;
  void onCycleStart(float speed) override;
  virtual void onGameOver() {}
};

}  // namespace game
