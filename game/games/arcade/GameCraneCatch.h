#pragma once
// Crane claw catching: the player drives a crane left and right with two held
// buttons and grabs with a third. Whatever comes within reach of the claw's
// grabbing point is taken into the claw; when the grab ends it flies up and
// fades out. Taking everything wins by the level's time; only the level timer
// fails. After two fails in a row the claw reaches a quarter further.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace engine {
class Object;
}

namespace game {

class GameCraneCatch_Catcher;
class GameCraneCatch_Crane;
class GameCraneCatch_Item;
class ProgressBar;
class TouchObject;

class GameCraneCatch : public Game {
 public:
  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::Handle<GameCraneCatch_Crane> catcherCrane;
  engine::Handle<GameCraneCatch_Catcher> catcher;
  std::vector<engine::Handle<GameCraneCatch_Item>> items;  // those still lying below
  engine::SoundRef itemOutFlySound;
  engine::Handle<TouchObject> buttonLeft;
  engine::Handle<TouchObject> buttonRight;
  engine::Handle<TouchObject> buttonCatch;

  // ---- State ----
  engine::Handle<engine::Object> objCatched;  // in the claw; empty when none
  int maxCount = -1;

  float RadiusScale();

  void Init() override;
  void Update_This() override;
  void onKeyboardDown() override { OnDown(); }

  void OnLeft();
  void OnRight();
  void OnDir(float dir);
  void OnDown();
  void OnCatchComplete();
  // The bar shows what has been taken; the last one taken away wins.
  void OnCatchCount();

 private:
  bool inert_ = false;
};

}  // namespace game
