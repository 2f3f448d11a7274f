#pragma once
// The boat trip through the islands, seen in perspective: the boat keeps its
// row near the bottom of the view; each step ("OnLeft", "OnRight" from the
// scene's controls, the arrow keys) steers it one column position aside while
// every row of islands and rocks comes one row nearer, growing. A step costs
// one unit of water, a bonus island in the boat's column gives two, a rock
// beside it takes two. Dotted traces show the two next positions. After
// `totalSteps` steps the level is won with stars by the water left; with no
// water left it is lost.
#include <memory>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/RecordLevel.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"
#include "game/games/arcade/ScrollLattice.h"

namespace engine {
class Animator;
}

namespace game {

class ProgressBar;

class GameIslands : public Game {
 public:
  // ---- Settings ----
  engine::ObjectRef traceDot;
  std::vector<engine::ObjectRef> itemsProtos;
  std::vector<engine::ObjectRef> obstaclesProtos;
  engine::ObjectRef boat;
  bool boatFlipped = false;
  engine::Rect range{-500, -400, 1000, 660};
  int stepX = 3;
  int stepY = 4;
  int boatStepX = 2;
  int boatStepY = 2;
  float moveTime = 2;
  engine::Handle<engine::ClipAnimation> waveMove;
  engine::Handle<ProgressBar> progress;
  int totalSteps = 50;
  int progressWaterMax = 10;
  std::vector<engine::SoundRef> actionAudios;
  engine::SoundRef bonusAudio, obstacleAudio;

  // ---- State ----
  ScrollLattice items;  // row j (0 farthest), column position i
  int step = 0;
  engine::Vec3 boatScale{1, 1, 1};
  engine::Handle<engine::Animator> boatAnimator;
  std::unique_ptr<Randomizer> rndIsland, rndObstacle;
  int progressWaterValue = 0;
  engine::Handle<engine::Object> traceLeft, traceRight;
  bool isBusy = false;

  int StepX() const { return 2 * stepX - 1; }
  int StepY() const { return stepY; }

  void Init() override;
  int currStars() override;
  void onKeyboardLeft() override { OnLeft(); }
  void onKeyboardRight() override { OnRight(); }

  void OnLeft() { OnDir(-1); }
  void OnRight() { OnDir(1); }
  void OnDir(int dir);
  void MoveItemsComplete();
  int CalcWaterValue(int stars) const;
  engine::Vec3 GetPosition(int i, int j) const;
  float GetXRate(int j) const;
  float GetYRate(int j) const;
  float GetScaleRate(int j) const;
  engine::Vec3 GetScale(int j) const;
  bool isInert() const { return inert_; }

 private:
  void CreateItems(int j, int stepNumber);
  engine::Object* CreateItem(int i, int j, std::vector<engine::ObjectRef>& protos, Randomizer& rnd);
  void MoveItems();
  void RedrawTrace();
  engine::Object* CreateTrace(engine::Object* parent, engine::Vec3 posFrom, int i, int j, int count);
  void setTrigger(const char* trigger);
  void showWater();
  bool inert_ = false;
};

}  // namespace game
