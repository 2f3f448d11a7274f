#pragma once
// Falling stones: stones fall one after another from source points onto a
// row of places, and the player walks a character from place to place to
// keep out of their way. Each stone explodes where it lands; one that lands
// close to the character is a hit. Stones fall faster as the game goes on;
// surviving countMax stones wins with stars by hits, the failCountMax-th hit
// loses.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class ClipAnimation;
class Object;
}  // namespace engine

namespace game {

class ObjectExplosion;
class ProgressBar;

class GameStonefall : public Game {
 public:
  // ---- Settings ----
  std::string onWrongMessage;
  std::vector<engine::Vec2> sourcePoints;
  std::vector<engine::Vec2> placePoints;  // left to right
  std::string walkerName = "WALKER";
  float walkerMoveTime = 0.5f;
  float walkerAnimationRate = 1;
  std::string itemsContainer = "ITEMS";
  std::string explosionsContainer = "EXPLOSIONS";
  float itemFlyTimeMin = 1;
  float itemFlyTimeMax = 3;
  float scaleFrom = 1;
  int countMax = 20;
  int failCountMax = 5;

  // ---- State ----
  engine::Handle<engine::Object> walkerObj;
  engine::Handle<engine::ClipAnimation> walker;
  std::vector<engine::Handle<engine::Object>> items;
  std::vector<engine::Handle<ObjectExplosion>> explosions;  // paired with the stones by index
  Randomizer rndPoints{0};
  Randomizer rndItems{0};
  int countRound = 0;
  int failCount = 0;
  int walkerPlaceIndex = 0;
  float explosionSize = -1;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  bool walkerIsMove = false;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }

  void onLeft();
  void onRight();
  void moveWalkerTo(int placeIndex, float dt);
  void moveWalkerToComplete(int placeIndex);
  void NextRound();
  float getFlyTime() const;
  void StartFly(int itemIndex, float dt);
  void StopFly(int itemIndex);
  void onDamage();

 private:
  bool inert_ = false;
  std::vector<engine::Vec3> itemScales_;  // each stone's own scale
};

}  // namespace game
