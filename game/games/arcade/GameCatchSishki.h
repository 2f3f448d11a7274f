#pragma once
// Cone catching: things drop from above one at a time at a shrinking
// interval, several may fall at once: cones, which the player must catch,
// and decoys, which should be let fall. A walker with a bag steps left or
// right, one cone position a step. A falling thing that comes within
// catchDist of the bag is caught; a cone that falls to the end is a miss.
// maxCount cones win with stars by misses; maxFailCount misses fail. While
// the player is new an arrow shows when a cone falls and a cross on a decoy.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Object;
}

namespace game {

class ObjectAnimator;
class ProgressBar;

class GameCatchSishki : public Game {
 public:
  // ---- Settings ----
  std::string itemsContainer = "SHISHKI";
  std::string itemsTag = "ITEM";
  std::string walkerName = "SOVA";
  std::string catcherName = "BAG";
  float catchDist = 100;
  float maxDelay = 3, minDelay = 1;
  float moveTime = 0.5f;
  int maxCount = 15;
  int maxFailCount = 5;
  float crossShowTime = -1;
  engine::SoundRef onCatchAudio;
  engine::SoundRef onOutAudio;
  std::vector<engine::SoundRef> onFailAudio;

  // ---- State ----
  std::vector<engine::Handle<ObjectAnimator>> itemsTarget;  // the cones
  std::vector<engine::Handle<ObjectAnimator>> items;        // the decoys
  Randomizer rndTarget{0}, rnd{0}, rndFailAudio{0};
  engine::Handle<ObjectAnimator> walker;
  std::vector<engine::Vec3> walkerPlaces;
  bool isMoving = false;
  int currPlaceIndex = -1;
  int currItemIndex = -1;
  int count = 0;
  int failCount = 0;
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;
  engine::Handle<engine::Object> cross;
  engine::Handle<engine::Object> arrow;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }

  void onLeft();
  void onRight();
  void walkerGoTo(engine::Vec3 pos, float dt);
  void walkerGoToComplete();
  void startRound();
  float getDelay() const;
  bool helpRequired() const { return count < 5 || failCount > 2; }
  void onCollision(engine::Object* child);
  void onItemOut(int64_t id);
  // The entry of `list` whose first child is `child`; -1 when none.
  static int getParentIndex(const std::vector<engine::Handle<ObjectAnimator>>& list, const engine::Object* child);
  static int getParentIndex(const std::vector<engine::Handle<ObjectAnimator>>& list, int64_t id);

 private:
  ObjectAnimator* getRandomItem();
  void showCross(engine::Object* item);
  void hideCross();
  void onFail();
  bool inert_ = false;
};

}  // namespace game
