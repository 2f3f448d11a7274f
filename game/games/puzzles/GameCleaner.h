#pragma once
// The cleaning game: spots of dirt over a picture fade as the player rubs
// them; every spot clean wins by the level time, after the last clean sound.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class GameCleaner_Item;
class ProgressBar;

class GameCleaner : public Game {
 public:
  // ---- Settings ----
  std::vector<engine::SoundRef> actionSounds;
  std::vector<engine::SoundRef> onCleanSounds;
  std::string itemsContainerName;
  float finishAlpha = 0;
  float releaseChildrenHeight = 0;

  // ---- State ----
  std::vector<engine::Handle<GameCleaner_Item>> items;
  int count = 0;
  engine::Handle<ProgressBar> progressBar;
  Randomizer rndOnCleanSound{1};

  void Init() override;
  void onClean();
};

}  // namespace game
