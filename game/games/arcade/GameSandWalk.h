#pragma once
// Crossing the hot sand from shadow to shadow: the walker's health drains
// while it runs in the sun and is refilled in a shadow. A tap on the road
// sends it running to the shadow nearest the tap; the road scrolls so that it
// keeps its height on the screen. Each pair of shadows ahead holds one within
// reach and one out of it. Health running out during a run is a mistake (the
// run goes on with full health). Arriving in a shadow `roadLength` down the
// road wins; `maxFailCount` mistakes lose. A glowing circle shows the reach.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Animator;
}

namespace game {

class ProgressBar;

class GameSandWalk : public Game {
 public:
  // ---- Settings ----
  engine::Handle<ProgressBar> progress, progressFail, walkerProgress;
  int maxFailCount = 3;
  float roadLength = 10000;
  int healthMax = 100;
  float healthDecSpeed = 30;
  engine::Handle<engine::Animator> walker;
  float walkerSpeed = 300;
  std::vector<engine::SoundRef> walkerWalkAudio, walkerStopAudio;
  engine::SoundRef walkerFailAudio;
  engine::ObjectRef roadContainer;
  std::vector<engine::ObjectRef> shadowProtos;
  engine::ObjectRef segProto, segFirstProto, segLastProto;
  float segHeight = 700;
  engine::Handle<engine::Animator> glowRange;
  float glowRangeDiameter = 512;

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> shadows;
  std::unique_ptr<Randomizer> rndShadows;
  float health = 0;
  int failCount = 0;
  engine::Vec3 walkerBasePos;
  engine::Vec2 touchPoint;
  double startRunTime = -1;

  void Init() override;
  void StartGame() override { Game::StartGame(); }
  int currStars() override;
  void Update_This() override;

  void OnTap();
  void OnMoveComplete();
  // How far a run goes before the health runs out.
  float reach() const { return healthDecSpeed > 0 ? walkerSpeed * static_cast<float>(healthMax) / healthDecSpeed : 0; }
  float WayLen() const;
  int GetNearestIndex(engine::Vec2 pos) const;
  bool isInert() const { return inert_; }

 private:
  void SetGlowRange(engine::Vec3 pos, bool enabled);
  void InitSegs();
  void InitShadows();
  engine::Object* CreateShadow(engine::Vec3 pos, const std::string& namePrefix);
  void setTrigger(engine::Animator* a, const char* trigger);
  void keepTouchPoint();
  bool inert_ = false;
};

}  // namespace game
