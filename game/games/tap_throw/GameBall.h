#pragma once
// The bouncing ball: a physics ball falls and bounces off whatever the scene
// puts in its way; every finished contact is a hit. Enough hits win, a ball
// that leaves the screen is put back and released a second later, and the
// last lost ball fails the level. Stars come from the balls lost.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ObjectRigidBody;
class ProgressBar;

class GameBall : public Game {
 public:
  // Where a finished level parks the ball, above the visible area.
  static constexpr engine::Vec3 kParked{0, 500, 0};

  // ---- Settings ----
  std::string ballName = "ball";
  engine::SoundRef onCollideAudio;
  engine::SoundRef onLostAudio;
  int countMax = 50;
  int failCountMax = 3;

  // ---- State ----
  engine::Handle<ObjectRigidBody> ball;
  engine::Vec3 ballStartPos;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  int count = 0;
  int countLast = 0;
  int failCount = 0;
  engine::Vec3 ballPauseSpeed;
  bool ballPaused_ = false;

  void Init() override;
  void StartGame() override;
  void Update_This() override;
  int currStars() override;
  // The intro's pause keeps the ball asleep (a running level is held as a whole).
  void onPauseStart() override;
  void onPauseEnd() override;

  void onBallCollide(int64_t id);
  void onBallOut(int64_t id);

 private:
  void stopBall();
  void restartBall();
  void goBall(double delay);
};

}  // namespace game
