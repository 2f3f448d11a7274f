#pragma once
// The flick game: the player drags back from one of their own pieces, sees a
// dotted aiming line and lets go to flick it. The pieces slide without
// gravity and knock each other; a piece that touches a border leaves the
// board. No rival piece left wins, no own piece left fails; the stars come
// from the own pieces lost.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameChapay_Item;
class ProgressBar;

class GameChapay : public Game {
 public:
  // A drag of this length or less flicks nothing.
  static constexpr float kLeastDrag = 40;
  static constexpr int kTraceDots = 10;

  // ---- Settings ----
  std::string myItemsContainer = "ITEMS-MY";
  std::string enemyItemsContainer = "ITEMS-ENEMY";
  std::string borderTag = "OBSTACLE";
  engine::ObjectRef dotProto;
  float maxForce = 10;
  float maxDragDist = 300;
  float maxTraceLenght = 500;
  float maxMoveTime = 3;
  engine::SoundRef onBumpAudio;
  engine::SoundRef onMyOutAudio;
  engine::SoundRef onEnemyOutAudio;
  std::string onEnemyOutMessage;
  std::string progressBarName = "PROGRESS";
  std::string progressFailName = "PROGRESS-FAIL";

  // ---- State ----
  std::vector<engine::Handle<GameChapay_Item>> itemsMy;
  std::vector<engine::Handle<GameChapay_Item>> itemsEnemy;
  engine::Handle<engine::Object> trace;
  int currItemIndex = -1;
  int throwItemIndex = -1;
  engine::Vec2 startTouchPos = TouchObject::NULL_VECTOR2;
  engine::Vec2 lastTouchPos = TouchObject::NULL_VECTOR2;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;

  void Init() override;
  int currStars() override;
  void Update_This() override;

  void onItemTouch(int64_t id);
  void onItemStop(int64_t id);
  void onItemBump(int64_t id);
  void onItemOut(int64_t id);

  static int getItemsCount(const std::vector<engine::Handle<GameChapay_Item>>& items);
  static int getItemIndex(const std::vector<engine::Handle<GameChapay_Item>>& items, int64_t id);

 private:
  std::vector<engine::Handle<GameChapay_Item>> getItemsList(const std::string& containerName, bool mine);
  engine::Object* initTrace(int n, float scaleMax, float scaleMin);
  void drawTrace(engine::Vec2 dv);
  void showTrace(bool on);
  void endAim();
  bool clearItem(std::vector<engine::Handle<GameChapay_Item>>& items, int64_t id, const engine::SoundRef& audio);
  void checkFinish();
  bool inert_ = false;
};

}  // namespace game
