#pragma once
// The digging game: four molehills, two on each side of a digger, grow by
// themselves from one shared budget; the four buttons make the digger dig a
// hill down. A hill that reaches full height is a mistake; the last allowed
// mistake loses. Once the budget is spent, all hills dug flat win, with stars
// by the mistakes. After failed attempts more mistakes are allowed and digs
// go deeper.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ProgressBar;

class GameTovald : public Game {
 public:
  // ---- Settings ----
  std::string persName = "TVX";
  engine::ClipRef clipUp, clipDown;
  std::vector<engine::SoundRef> onActionAudios;
  engine::SoundRef onOverfillAudio;
  std::string onFillMessage;
  std::string hillsContainer = "HILLS";
  std::string indicatorsContainer = "INDICATORS";
  float growSpeed = 0.05f;
  float decreaseHeight = 0.2f;
  float maxTotalValue = 100;
  int maxFailCount = 3;

  // ---- State ----
  int maxHillsHeight = -1;
  engine::Handle<engine::ClipAnimation> pers;
  std::vector<engine::Handle<ProgressBar>> indicators, hills;
  std::vector<float> heighs;
  engine::Handle<ProgressBar> progress, progressFail;
  float totalValue = 0;
  int failCount = 0;
  Randomizer rndAudio{1};
  float decreaseHeightRate = 0;
  bool flipped = false;
  bool busy = false;
  bool filled = false;
  bool inert = false;

  void Init() override;
  int currStars() override;
  void Update_This() override;

  void correctParams();
  float getDecreaseHeight();
  void onLeftDown() { playAction(clipDown, true, 0); }
  void onLeftUp() { playAction(clipUp, true, 1); }
  void onRightUp() { playAction(clipUp, false, 2); }
  void onRightDown() { playAction(clipDown, false, 3); }
  void playAction(const engine::ClipRef& clip, bool flip, int hillIndex);
  void decreaseHill(int i);
  void checkWin();

 private:
  void show(size_t i);
  void onFill();
};

}  // namespace game
