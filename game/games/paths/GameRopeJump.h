#pragma once
// The rope jump: a jumper crosses a side-scrolling landscape of platforms and
// hanging ropes. The jump button throws it a fixed distance to the right and
// it lands on the first target that comes within reach of its body; on a rope
// it climbs up or down segment by segment. After each landing the landscape
// slides the jumper back to its starting x. A jump with nothing in reach is a
// fall: a try is lost and the jumper returns to where it jumped from. The
// finish target wins; losing every try fails. Stars come from the falls.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ProgressBar;

class GameRopeJump : public Game {
 public:
  // ---- Settings ----
  std::string playerName = "JUMPER";
  std::string playerCoreName = "body";
  float playerRadius = 50;
  float jumpDist = 300;
  engine::ClipRef clipIdlePoint;
  engine::ClipRef clipIdleRope;
  engine::ClipRef clipJump;
  engine::ClipRef clipClimpUp;
  engine::ClipRef clipFail;
  std::string locationName = "LOCATION";
  std::string targetsContainerName = "TARGETS";
  std::string finishTargetName = "FINISH";
  int failCountMax = 5;

  // ---- State ----
  engine::Handle<engine::ClipAnimation> player;
  engine::Handle<engine::Object> playerCore;
  engine::Quat playerBaseRotation;
  float playerBaseX = 0;
  engine::Handle<engine::Object> location;
  engine::Handle<engine::Object> targetsContainer;
  engine::Handle<engine::Object> finishTarget;
  std::vector<engine::Handle<engine::Object>> targets;
  engine::Handle<engine::Object> lastTarget;
  float finishDist = 0;
  int failCount = 0;
  bool jumping = false;
  bool climbing = false;
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void OnFrame() override;

  // Every scene object the game needs was found.
  bool Playable() const { return playable_; }

  void onUp();
  void onDown();
  void onJump();
  void onClimp(engine::Object* target);
  void onJumpComplete();
  void onTarget(engine::Object* target);
  void onFail();
  void onFailComplete();
  void onLocationMoved();

  engine::Object* getNearTarget();
  engine::Object* getNear(engine::Object* obj);
  float getFinishDist();
  static engine::Object* getTargetRoot(engine::Object* target, engine::Object* container);

 private:
  engine::Object* jumper() const;
  double clipLength(const engine::ClipRef& clip);
  void play(const engine::ClipRef& clip);
  // The jumper stands still: the buttons may act.
  bool standing() const { return IsRunning() && !jumping && !climbing && !finished; }
  bool playable_ = false;
};

}  // namespace game
