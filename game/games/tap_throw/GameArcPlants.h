#pragma once
// Plant tending: a steady row of plants glides from an entry point to an exit
// point, growing or shrinking and fading out over the second half of the way,
// while the gardeners walk. Now and then a plant enters with a weed that grows
// on it: the player taps the weed before its deadline and the gardeners turn
// to pull it out; a weed left too long costs a try. The level lasts gameTime
// seconds and is won when the time is up; it fails when the tries run out.
// Weeds come more often as the time goes on; the stars come from the fails.
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class TouchObject;

class GameArcPlants : public Game {
 public:
  static constexpr const char* kObstacleTag = "OBSTACLE";

  // ---- Settings ----
  std::vector<engine::Handle<engine::Animator>> persons;  // "idle", "walk", "fail" and the four attacks
  float attackTime = 0.5f;
  engine::Handle<ProgressBar> progress;      // time, 0 up to gameTime
  engine::Handle<ProgressBar> progressFail;  // tries left
  int gameTime = 90;
  std::vector<engine::ObjectRef> protos;
  engine::Vec3 posFrom{};
  engine::Vec3 posTo{};
  engine::Vec3 scaleFrom{};
  engine::Vec3 scaleTo{};
  float moveTime = 5;
  int itemsCount = 10;
  float obstacleGrowTime = 2;
  float obstacleCatchTime = 3;
  float obstacleDelayMax = 5;
  float obstacleDelayMin = 2;
  int maxFailCount = 5;
  std::vector<engine::SoundRef> catchAudio;
  std::vector<engine::SoundRef> failAudio;

  // ---- State ----
  struct Item {
    engine::ObjectRef object;
    double entry = 0;
  };
  std::vector<Item> items;
  double initTime = -1;
  int protoN = 0;
  double lastObstTime = -1;
  int failCount = 0;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;

  void OnObstacleTap(TouchObject& obstacle);

  engine::Vec3 GetPos(double dt) const;
  engine::Vec3 GetScale(double dt) const;
  float GetAlpha(double dt) const;
  float ObstacleDelay(double e) const;
  void SetTrigger(const std::string& trigger);
  // The object itself when tagged, then the tagged ones below it, depth first.
  static std::vector<engine::Object*> GetChilds(engine::Object* obj, const std::string& tag);
  // The weeds on the row now.
  std::vector<engine::Object*> obstacles() const;

 private:
  engine::Object* CreateItem(bool hasObstacle);
  void InitItems();
  void MoveItems();
  double now() const;
};

}  // namespace game
