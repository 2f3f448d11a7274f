#pragma once
// The hockey flick game on a rink seen from above: the player drags back
// from one of their own items and lets go, like a slingshot, while a dotted
// trace shows the direction and strength. An own item that touches an enemy
// item sends it straight at the gates; an enemy that reaches the gates is
// scored and leaves. No enemy left wins by the level time; the level timer
// alone fails it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/framework/touch/TouchObject.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class GameHockey_Item;
class ProgressBar;

class GameHockey : public Game {
 public:
  // A drag of this length or less throws nothing.
  static constexpr float kLeastDrag = 40;
  static constexpr float kStopSpeed = 3;

  // ---- Settings ----
  std::string myItemsContainer = "ITEMS-MY";
  std::string enemyItemsContainer = "ITEMS-ENEMY";
  engine::ClipRef clipGlide;
  engine::ClipRef clipStrike;
  std::string borderTag = "OBSTACLE";
  engine::ObjectRef dotProto;
  int dotsCount = 10;
  float maxForce = 10;
  float maxDragDist = 300;
  float maxTraceLenght = 500;
  float maxMoveTime = 3;
  std::vector<engine::SoundRef> onBumpAudios;
  engine::SoundRef onMyOutAudio;  // kept with the scene: own items never leave
  engine::SoundRef onEnemyOutAudio;
  std::string onEnemyOutMessage;
  std::string progressBarName = "PROGRESS";

  // ---- State, read by tests ----
  using Items = std::vector<engine::Handle<GameHockey_Item>>;
  Items itemsMy;
  Items itemsEnemy;
  engine::ObjectRef trace;
  engine::ObjectRef gates;
  int currItemIndex = -1;
  int throwItemIndex = -1;
  engine::Vec2 startTouchPos = TouchObject::NULL_VECTOR2;
  engine::Vec2 lastTouchPos = TouchObject::NULL_VECTOR2;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<engine::ClipAnimation> player;
  std::string currPlayerClip;

  void Init() override;
  void Update_This() override;

  static int getItemIndex(const Items& items, int64_t id);
  static int getItemsCount(const Items& items);
  void onItemTouch(int64_t id);
  void onItemBump(int64_t id, int64_t otherId);
  void onItemOut(int64_t id);
  void onItemStop(int64_t id);

 private:
  Items getItemsList(const std::string& containerName, bool mine);
  engine::Object* initTrace(int n, float scaleMax, float scaleMin);
  void drawTrace(engine::Vec2 d);
  void endAim();
  void updatePlayer();
  bool clearItem(Items& items, int64_t id, const engine::SoundRef& sound);
  void checkFinish();
  bool inert_ = false;
};

}  // namespace game
