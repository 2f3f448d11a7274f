#pragma once
// Toy catching with a row of catchers: the catchers stand on a row of landing
// points and each toy belongs to one of them. One toy at a time falls onto a
// point where its own catcher is not standing; the player shifts the whole
// row one point left or right (wrapping over at the ends) so that the right
// catcher is under it when it lands. Every toy slot of the catchers' bars
// played wins with stars by misses; maxFailCount misses fail.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Object;
}

namespace game {

class ObjectAnimationPlayer;
class ProgressBar;

class GameCatchMulti : public Game {
 public:
  static constexpr float kCatchDistance = 50;

  // ---- Settings ----
  std::vector<std::string> catchersNames;
  std::vector<std::string> catchersProgress;
  float catcherMoveTime = 0.5f;
  std::string toysContainer = "TOYS";
  float toyMaxDelay = 3, toyMinDelay = 1;
  float toyMaxFallTime = 5, toyMinFallTime = 3;
  std::string pointContainer = "POINTS";
  engine::SoundRef onCatchAudio, onLostAudio, onMoveAudio;
  engine::ObjectRef catcherPointerProto;  // optional hint on the falling toy's catcher
  engine::ObjectRef pointerProto;         // marker on the landing point
  int maxFailCount = 5;

  // ---- State ----
  std::vector<engine::Vec3> points;
  std::vector<engine::Handle<ObjectAnimationPlayer>> catchers;
  std::vector<engine::Handle<ProgressBar>> progresses;
  engine::Handle<ProgressBar> progressBar;
  std::vector<engine::Handle<engine::Object>> toys;
  std::vector<engine::Vec3> toysBasePos;
  Randomizer rndToy{0};
  Randomizer rndPoint{0};
  engine::Handle<engine::Object> catcherPointer;
  engine::Handle<engine::Object> pointer;
  bool leftToRight = true;
  int maxCount = -1;
  int count = 0;
  int failCount = 0;
  int currToyIndex = 0;
  int currPointIndex = -1;  // where the falling toy lands
  bool isMoving = false;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }

  void onLeft() { goTo(false); }
  void onRight() { goTo(true); }
  void goTo(bool toRight);
  void onGoComplete();
  void StartRound();
  void toyFallComplete();
  float getValue(float valFrom, float valTo) const;
  int getNearCatcherIndex(engine::Vec3 pos) const;
  int getNearPointIndex(engine::Vec3 pos) const;
  // A landing point whose nearest catcher is not the toy's own.
  int getRandomPointIndex(int toy);

 private:
  engine::Object* catcherObj(int i) const;
  void showCatcherPointer(int toy);
  bool inert_ = false;
};

}  // namespace game
