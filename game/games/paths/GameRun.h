#pragma once
// The road runner: the collecting runner whose walker glides across the road
// under pushes of its physics body (the buttons, the arrow keys or the
// autopilot), smaller and slower to push toward the far side. Hit radii follow
// the walker's depth; a taken bonus doubles the radius; obstacles shrink while
// the stars are low after fails in a row, and such a level may get a bonus
// segment. Idle voice lines play between the hits.
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/games/paths/RunRules.h"

namespace game {

class GameRun_AutoPilot;

class GameRun : public RunRules {
 public:
  // ---- Settings ----
  float walkerMoveImpulse = 3;
  std::vector<engine::SoundRef> defaultAudios;
  float defaultAudiosDelayMin = 1;
  float defaultAudiosDelayMax = 3;

  // ---- State ----
  double nextDefaultAudioTime = 0;
  std::optional<Randomizer> rndDefaultAudios;
  std::optional<std::vector<int>> bonusIdxs;
  float radiusRate = 1;
  engine::Handle<GameRun_AutoPilot> autoPilot;

  GameRun();
  void Init() override;
  void StartGame() override;
  void Update_This() override;

  float getItemRadius() const { return itemRadius * depthScale(getRate()); }
  float getRadiusRate() { return currStars() >= 2 ? 1 : radiusRate; }
  void onUp() { pushWalker(+1, walkerMoveImpulse, true); }
  void onDown() { pushWalker(-1, walkerMoveImpulse, true); }
  void onKeyboardLeft() override { onUp(); }
  void onKeyboardUp() override { onUp(); }
  void onKeyboardRight() override { onDown(); }
  void onKeyboardDown() override { onDown(); }
  double getNextDefaultAudioTime();
  // The prototype of the next segment: after fails in a row, at times one with a bonus.
  int nextSegIndex() override;

 protected:
  void onGameOver() override;

 private:
  void correctParams();
  void idleVoice();
};

}  // namespace game
