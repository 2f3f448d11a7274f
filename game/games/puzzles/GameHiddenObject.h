#pragma once
// Things hidden in a picture among decoys (objects tagged "OBSTACLE"). A found
// thing flies up and fades; a decoy drops, fades and costs a life. All things
// found wins by the level time; the last life lost fails. A player who failed
// the level more than once in a row gets hints after the gold time: one
// remaining thing pulses.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameHiddenObject : public Game {
 public:
  static constexpr const char* kDecoyTag = "OBSTACLE";

  // ---- Settings ----
  std::string itemsContainer = "ITEMS";
  std::vector<engine::SoundRef> onFoundAudios;
  engine::SoundRef onObstacleAudio;
  std::string onFoundMessage;
  int maxFailCount = 3;

  // ---- State ----
  engine::Handle<ProgressBar> progress, progressFail;
  std::vector<engine::Handle<engine::Object>> items;
  int count = 0, maxCount = 0, failCount = 0;
  Randomizer rnd{1};
  float helpDelay = -1;
  double lastFoundTime = -1;
  bool helpOn = false;
  bool inert = false;  // nothing hidden: the game does not play

  void Init() override;
  void Update_This() override;

  int getItemIndex(int64_t id) const;
  void onTapItem(int64_t id);
  void checkHelp();
  float getHelpDelay();
  // Whether the object is still in play (its collider on).
  static bool isOn(engine::Object* o);
};

}  // namespace game
