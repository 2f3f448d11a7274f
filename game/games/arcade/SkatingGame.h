#pragma once
// What the two skating games share: a skater (a rigid body without a drive of
// its own) pushed by four buttons and the arrow keys, turned to face where it
// slides, rounds with a clock shown in whole seconds that shrinks from
// `stepTimeMax` towards `stepTimeMin`, stars by the mistakes (rounds run out
// of time) and the ending one second after the last round. A subclass says
// what a round is (StartRound) and when a push counts (canPush).
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ObjectText;
class ProgressBar;

class SkatingGame : public Game {
 public:
  // ---- Settings ----
  std::string playerName = "PLAYER";
  bool playerRight = true;
  engine::ClipRef playerGlideClip;
  float playerPushForce = 0.5f;
  int maxCount = 10;
  int maxFailCount = 5;
  int stepTimeMax = 15;
  int stepTimeMin = 5;

  // ---- State, read by tests ----
  engine::Handle<engine::Rigidbody> player;
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressTime;
  engine::Handle<ObjectText> txtTime;
  int count = 0;
  int failCount = 0;
  double stepStartTime = -1;
  double stepEndTime = -1;
  int lastTxtTime = -1;
  bool playerFlipped = false;

  bool roundRunning() const { return stepEndTime > 0; }
  // The time of the round about to start, by the rounds played.
  float roundTime() const;

  void StartGame() override;
  int currStars() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }
  void onKeyboardUp() override { onUp(); }
  void onKeyboardDown() override { onDown(); }

  void onLeft() { pushPlayer({-1, 0, 0}); }
  void onRight() { pushPlayer({1, 0, 0}); }
  void onUp() { pushPlayer({0, 1, 0}); }
  void onDown() { pushPlayer({0, -1, 0}); }
  void pushPlayer(engine::Vec3 dir);
  void setTimeCounter(double time);

 protected:
  // The skater, the bars, the hidden time display, the heads-up marks and
  // the buttons; false (logged once) when the skater is missing.
  bool initSkater();
  virtual bool canPush() const { return IsRunning(); }
  virtual void StartRound() {}
  void StartRoundAfter(double delay);
  void GameOver(double delay);
  // Turns the skater to face its horizontal motion.
  void updateFacing();
  void playGlide();
  // The clock of the running round: shows it and answers the time left.
  double roundTimeLeft();
  engine::Object* skaterObject() const;
  bool inert_ = false;
};

}  // namespace game
