#pragma once
// One runner of the team run: it plays its run, jump and bump clips on the
// object's animation player (clips 0, 1 and 2) and, while running, looks
// through its own place on the screen for an obstacle; one there bumps it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ObjectAnimationPlayer;

class GameRunTeam_Runner : public ObjBase {
 public:
  enum class State { UNKNOWN = 0, RUN = 1, JUMP = 2, BUMP = 3 };
  // A jump or bump lasts at least this long, and as long as its clip.
  static constexpr double kMinStateTime = 0.5;

  engine::Handle<ObjectAnimationPlayer> player;
  State state = State::UNKNOWN;
  std::string obstacleTag = "OBSTACLE";
  std::function<void(int64_t)> onObstacle;
  double lastStateTime = -1;

  void OnCreated() override;
  void OnFrame() override;

  void Init(const std::string& tag, std::function<void(int64_t)> onObstacleAction);
  void playState(State s);
  void checkCollision();
  void Stop();
};

const char* toString(GameRunTeam_Runner::State s);

}  // namespace game
