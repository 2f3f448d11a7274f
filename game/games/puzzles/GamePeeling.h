#pragma once
// The peeling game: containers slide into the middle one after another, each
// covered with pieces of peel; strokes in the allowed direction peel them off
// while a chunk animation runs. A bare container slides away left and the
// next comes in; after the last the game is won by the level time.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class AnimatedSprite;
class ProgressBar;

class GamePeeling : public Game {
 public:
  // ---- Settings ----
  std::vector<std::string> containersNames;
  std::vector<std::string> chanksNames;
  float dragAngleMin = 0, dragAngleMax = 0;
  float maxDragDist = 50;
  std::vector<engine::SoundRef> onPeelSound;
  std::vector<engine::SoundRef> onOkSound;

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> containers;
  std::vector<engine::Handle<AnimatedSprite>> chanks;
  int currContainerN = -1;
  std::vector<engine::Handle<engine::Object>> items;
  engine::Vec2 startPointScreen = TouchObject::NULL_VECTOR2;
  engine::Handle<ProgressBar> progressContainer, progressPeel;
  bool containerReady = false;  // the container in play has slid in: peeling counts

  void Init() override;
  void StartGame() override;
  void Update_This() override;

  void startContainer(int n);
  void startContainerComplete();
  void onPeel(int64_t id, float r);
  bool IsContainerComplete();

 private:
  AnimatedSprite* currChank() const;
  void showChank(bool on);
};

}  // namespace game
