#pragma once
// The sledge ride: a rider (a physics body) rides towards negative x over an
// endless chain of hill tiles that scroll under it, so it stays at its place
// on the screen. "Push" kicks it forwards and up while it is on the ground,
// "ride" kicks it down and back while it moves forwards; pushing in a steep
// dive is a fall that injures it while it lasts. Obstacles injure, bonuses
// heal. The distance wins, the injuries fail; the stars come from them.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/games/common/HillRideGame.h"

namespace game {

class GameBobsley : public HillRideGame {
 public:
  enum class State { RIDE = 0, PUSH = 1, FALL = 2 };

  GameBobsley() { maxFailCount = 30; }

  // ---- Settings ----
  engine::ClipRef clipPush, clipRide, clipFall;
  std::vector<engine::SoundRef> audioPush, audioRide, audioFall;
  float failSpeed = 0.2f;

  // ---- State ----
  float failCount = 0;
  bool isPushing = false;
  const engine::ClipRef* currClip = nullptr;
  State currState = State::RIDE;
  State helperState = State::RIDE;
  engine::Handle<engine::Object> helper, buttonPush, buttonRide;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardUp() override;
  void onKeyboardDown() override;

  void onRide();
  void onPush();
  void onRunnerCollisionEnter(const engine::Contact& c);
  void onRunnerCollisionExit(const engine::Contact& c);

  float distance() const;
  int failCount2Stars() const;
  bool isInert() const { return inert_; }

 private:
  void correctParams();
  bool buildHills();
  void updateState();
  void startClip(const engine::ClipRef& clip);
  void startAudio(const std::vector<engine::SoundRef>& clips, State state);
  bool inert_ = false;
};

}  // namespace game
