#pragma once
// Spot search: a task text names one of the items on the screen; the player
// drags the movable spots together over it. Gathered spots whose centre lies
// on the named item send it flying away and the next one is named; gathered
// anywhere else they give a "wrong" sound. The last find wins by time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ObjectDrag;
class ProgressBar;

class GameSpotSearch : public Game {
 public:
  static constexpr const char* kNoText = "---";

  // ---- Settings ----
  std::string spotsContainer = "SPOTS";
  std::string itemsContainer = "BOOKS";
  float catchRadius = 100;
  float catchSpotDist = 50;
  engine::SoundRef onCatchAudio;
  engine::SoundRef onWrongAudio;
  std::string onCatchMessage;
  float waitTime = -1;

  // ---- State ----
  double startRoundTime = -1;
  std::vector<engine::Handle<ObjectDrag>> spots;
  std::vector<engine::Handle<engine::Object>> items;  // a found item's entry is emptied
  engine::Handle<ProgressBar> progress;
  int count = 0;
  int countMax = -1;
  int currN = -1;

  void Init() override;
  void StartGame() override;
  void Update_This() override;

  void startRound();
  void onTouchSpot(int64_t id);
  void onReleaseSpot(int64_t id);
  bool isSpotCatch() const;
  int getNearBook(engine::Vec3 pos, float radius) const;

 private:
  void itemFlyOut(engine::Object* obj);
  void playBookAnime(int n);
  static void stopBookAnime(engine::Object* obj);
  void setSpotColliders(int64_t onlyId);

  std::optional<Randomizer> rnd;
  bool inert_ = false;
};

}  // namespace game
