#pragma once
// Sawing by swipes: a swipe that starts on the worker drives the worker's
// clip forwards or backwards by the distance swiped, sawdust flies while the
// finger moves, a sound plays at each change of direction, and the work done
// scrubs the clips of the objects being worked on. When the work is done they
// play their end clip, and once they have stopped the level is won by time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/framework/touch/TouchObject.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ObjectAnimationPlayer;
class ObjectParticle;

class GameSawTree : public Game {
 public:
  // ---- Settings ----
  std::string workerName = "WORKER";
  std::vector<std::string> reactorsNames;
  float slideToSaw = 300;
  int countMax = 20;
  std::vector<engine::SoundRef> workSounds;
  std::string opilkiName = "OPILKI";

  // ---- State ----
  engine::Handle<engine::ClipAnimation> worker;
  engine::Handle<ObjectParticle> opilki;
  std::vector<engine::Handle<ObjectAnimationPlayer>> reactors;
  engine::Vec2 lastTouchPos = TouchObject::NULL_VECTOR2;
  float countRate = 0;
  int countWorkSound = 0;
  float rateLast = 0;

  void Init() override;
  void Update_This() override;

  void onWorkerTouch(int64_t id);
  void updateWorkAnimation(float rate);
  static void setAnimationState(engine::ClipAnimation* animation, float rate);
  // The worker's clip time, 0 .. its length.
  double workerTime() const;

 private:
  void sawdust(bool on);
  void endReactors();
  bool inert_ = false;
};

}  // namespace game
