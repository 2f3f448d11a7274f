#pragma once
// Catching items that fly across the screen: copies of the item templates
// are launched one after another at random intervals and fly to the mirror
// image of their start; the player steps a catcher into their way. An item
// that touches the catcher is caught, one that ends its flight is lost; each
// launched item is judged once, and only launched items count. `countMax`
// catches win with stars by the items lost, `failCountMax` losses fail.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameItemsCatch : public Game {
 public:
  // ---- Settings ----
  std::string catcherName = "CATCHER";
  std::string itemsContainerName = "ITEMS";
  engine::Vec2 flyAxis{-1, 0};
  engine::Vec2 flyDist{0, 0};
  float flyTimeMin = 1, flyTimeMax = 3;
  float delayMin = 1, delayMax = 3;
  std::vector<engine::SoundRef> onCatchAudios;
  std::vector<engine::SoundRef> onLostAudios;
  std::string onCatchMessage;
  std::string onLostMessage;
  std::string progressBarName = "PROGRESS";
  std::string progressFailName = "PROGRESS-FAIL";
  int countMax = 20;
  int failCountMax = 3;

  // ---- State, read by tests ----
  std::vector<engine::ObjectRef> itemProtos;
  double nextLaunchTime = -1;
  int count = 0;
  int failCount = 0;
  // The items in flight, in launch order.
  std::vector<engine::ObjectRef> flying;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;

  float getDelay();
  float getFlyTime();
  float getRated(float tFrom, float tTo, float rate);
  void onCollide(engine::Object* other);
  void onFlyComplete(engine::Object* item);

 private:
  void correctParams();
  void launchItem();
  // Takes the item out of the flying ones; false when it was judged already
  // or is no launched item.
  bool judge(engine::Object* item);
  Randomizer rndItem{0};
  Randomizer rndCatchAudio{0};
  Randomizer rndLostAudio{0};
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  std::vector<engine::ObjectRef> itemsCatched;
  std::vector<engine::ObjectRef> itemsLost;
  std::set<uint64_t> launched_;  // ids of the items in flight, not judged yet
  bool inert_ = false;
};

}  // namespace game
