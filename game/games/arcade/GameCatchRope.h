#pragma once
// Rope catching: a rope hangs down and the jumpers come one after the other.
// The current jumper walks to the middle; the player walks it with two held
// buttons and makes it jump with a third. A jump that touches the rope grabs
// it, the jumper climbs up and the next one comes. The last one on the rope
// wins by the level's time; only the level timer fails.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/Game.h"

namespace engine {
class Object;
}

namespace game {

class GameCatchRope_Jumper;
class ProgressBar;
class TouchObject;

class GameCatchRope : public Game {
 public:
  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  std::vector<engine::Handle<GameCatchRope_Jumper>> jumpers;
  engine::Handle<engine::Object> rope;
  float ropeLength = 500;
  engine::Handle<TouchObject> buttonLeft;
  engine::Handle<TouchObject> buttonRight;
  engine::Handle<TouchObject> buttonJump;

  // ---- State ----
  int currJumperIndex = 0;
  // The current jumper; null when none is left (or the scene has none).
  GameCatchRope_Jumper* jumper() const;

  void Init() override;
  void StartGame() override;
  void onKeyboardLeft() override { OnLeft(); }
  void onKeyboardRight() override { OnRight(); }
  void onKeyboardUp() override { OnJump(); }

  void OnLeft();
  void OnRight();
  void OnJump();
  void OnCatchRope(engine::Vec3 point);
  void StartJumperComplete();
  void ButtonsEnable(bool enable);

 private:
  void StartJumper();
  void NextJumper();
  // Without a rope or a jumper nothing can be played: logged once.
  bool inert_ = false;
};

}  // namespace game
