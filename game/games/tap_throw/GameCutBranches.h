#pragma once
// Branch cutting: a trunk made of segments scrolls past a worker; each segment
// carries some twigs. The player taps twigs to mark them; the worker moves
// across the trunk to meet each marked twig just as it passes and cuts it, and
// the twig bursts into chips. The level runs for treeSegCountMax scroll steps,
// the scroll speeds up and later segments carry more twigs; at the end the
// twigs cut give the stars, and fewer than the one-star count fail.
//
// Safe handling: a missing segment template, worker, cutter or length bar, or
// a zero speedMin or treeSegDist, is logged once and leaves the game inert;
// taps and cuts after the level's end count nothing.
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class TouchObject;

class GameCutBranches : public Game {
 public:
  // ---- Settings ----
  std::string treeSegName;
  engine::Vec3 treeSegDist{};
  int treeSegCount = 3;
  int treeSegCountMax = 50;
  engine::Vec2 speedMin{100, 0};
  engine::Vec2 speedMax{200, 0};
  std::string bodyWalkerName = "walker";
  engine::SoundRef onWalkAudio;
  std::string bodyCutterName = "cutter";
  std::vector<engine::SoundRef> onCutAudios;
  float walkerSpeedRate = 1;
  std::string branchPieceName = "piece";
  int branchPieceNFrom = 1;
  int branchPieceNTo = 3;
  int branchPieceCount = 5;
  float branchPieceSpeed = 500;
  std::string progressLenName = "PROGRESS-LEN";
  engine::ObjectRef targetProto;

  // ---- State ----
  int segCount = 0;
  int branchCountMax = 0;
  int branchCountGold = 0;
  int branchCount = 0;
  std::vector<engine::ObjectRef> treeSegs;
  std::vector<engine::ObjectRef> branchToCutList;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;

  void onTapBranch(engine::Object* branch);
  void restartTreeSegs();
  void cutBranch();

  int getBranchesCount(int n) const;
  int getGoldCount() const;
  int getSilverCount() const;
  int getCooperCount() const;
  int treeSegCountFinish() const { return treeSegCountMax + treeSegCount; }
  engine::Vec2 getSpeed(int n) const;
  engine::Vec2 getSpeed() const { return getSpeed(segCount); }
  // A twig's position in the space of the segments' parent.
  static engine::Vec3 getBranchLocalPosition(engine::Object* branch);

  bool inert() const { return inert_; }
  engine::Object* walkerObject() const { return walker ? &walker->object() : nullptr; }
  engine::Object* branchToCut() const { return branchToCut_.get(); }

 private:
  engine::Object* createTreeSeg(engine::Vec3 offset, int countBranches);
  void startTreeSegs();
  void addTargetCross(engine::Object* branch);
  void removeBackBranches();
  void updateBranchToCut();
  bool startCutAnimation(engine::Object* branch);
  void walkerGoToBranch(engine::Object* branch);
  void updateCutAnimation();
  float workerDistance(engine::Object* branch) const;

  engine::ObjectRef treeSegProto;
  engine::ObjectRef branchToCut_;
  engine::ObjectRef branchJustCut;
  engine::Handle<engine::ClipAnimation> walker;
  engine::Handle<engine::ClipAnimation> cutter;
  engine::Handle<ProgressBar> progressLen;
  Randomizer rndCutAudio{1};
  engine::WaitId walkWait = 0;
  engine::WaitId stepWait = 0;
  bool inert_ = false;
};

}  // namespace game
