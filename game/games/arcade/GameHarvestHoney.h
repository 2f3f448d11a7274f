#pragma once
// Taking honey: a bear stands beside a tall "mountain" of honey cells. Sliding
// it up or down ("button-up", "button-down", the arrow keys) brings a cell level
// with him; "button-take" takes one piece of honey from it. Bees sitting on the
// mountain dart out at him by turns (the one nearest to him in height): within
// `minAttackDist` he is stung, a mistake. All the honey taken wins with stars by
// the stings; the `maxFailCount`-th sting loses. Attacks grow faster and more
// frequent as the honey runs out.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameHarvestHoney : public Game {
 public:
  enum class PersMode { IDLE = 0, HARVEST = 1, GO = 2, UNDERATTACK = 3 };

  // ---- Settings ----
  std::string persName = "PERS";
  engine::ClipRef clipPersIdle, clipPersGoUp, clipPersHarvest, clipPersUnderAttack;
  engine::SoundRef onGoAudio, onHarvestAudio, onUnderAttackAudio;
  std::string mountainName = "MOUNTAIN";
  std::string honeyContainer = "HONEY";
  std::string beesContainer = "BEES";
  float beeAttackTimeMax = 3;
  float beeAttackTimeMin = 2;
  float beeAttackDelayMax = 3;
  float beeAttackDelayMin = 1;
  engine::SoundRef beeAttackAudio;
  int maxFailCount = 5;
  float minAttackDist = 100;

  // ---- State ----
  engine::Handle<engine::Object> persObj, mountain;
  PersMode persMode = PersMode::IDLE;
  engine::Vec3 mountainBasePos;
  std::vector<engine::Handle<engine::Object>> honeyCells, bees;
  int currCellIndex = 0;
  int currBeeIndex = -1;
  int maxCount = 0;
  int count = 0;
  int failCount = 0;
  double lastAttackTime = -1;
  double nextAttackTime = -1;  // when the next attack flies out
  engine::Handle<ProgressBar> progress, progressFail;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardUp() override { onUp(); }
  void onKeyboardDown() override { onDown(); }

  void onUp() { onDN(-1); }
  void onDown() { onDN(1); }
  void onHarvest();
  void onIdle();
  // The attack's flight and the pause after it, by the honey taken.
  float attackTime() const;
  float getBeesDelay() const;
  int piecesLeft(int cell) const;
  bool isInert() const { return inert_; }

 private:
  void onDN(int dn);
  void startBees();
  void onUnderAttack();
  void onHarvestComplete();
  float rate() const;
  void play(const engine::ClipRef& clip, float speed = 1);
  bool inert_ = false;
};

}  // namespace game
