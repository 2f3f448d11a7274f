#pragma once
// Collecting ripe items: each item of the scene sleeps for its own time,
// turns ready, stays so for a while and then falls off the screen. A tap on a
// ready or falling item collects it (it flies up); a fallen one is lost.
// When every item has been played the level is won with stars by the lost
// ones; maxFailCount lost items fail it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class GameItemsCollect_Item;
class ProgressBar;

class GameItemsCollect : public Game {
 public:
  // ---- Settings ----
  std::vector<engine::SoundRef> onTakeSound;
  engine::SoundRef onFallSound;
  engine::SoundRef onLostSound;
  std::string itemsContainerName = "ITEMS";
  engine::Color colorOff{1, 0.9215686f, 0.0156863f, 1};
  engine::Color colorOn{1, 0, 0, 1};
  float sleepTimeMin = 1;
  float sleepTimeMax = 15;
  float fallTime = 1;
  float lifeTime = 5;
  int maxFailCount = 5;

  // ---- State ----
  std::vector<engine::Handle<GameItemsCollect_Item>> items;  // still in play, in scene order
  int count = 0;
  int failCount = 0;
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;
  Randomizer rnd{0};

  void Init() override;
  void StartGame() override;
  int currStars() override;

  void onItemsTap(int64_t id);
  void fallItem(int64_t id);
  void lostItem(int64_t id);
  void collectItem(int64_t id);
  int getItemIndex(int64_t id) const;

 private:
  void checkState();
  void remove(int index);
};

}  // namespace game
