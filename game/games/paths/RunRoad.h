#pragma once
// The scrolling road the runner games share: the ways that give the road its
// depth, the walker, the segment prototypes and the four copies that scroll
// one slot back per cycle, the tag lists of items, bonuses and obstacles, and
// the hit and miss tests. What the runners vary is an option here:
//   depthZ           obstacles and bonuses of the prototypes take the z of their height
//   hitNeedsCollider an object with a switched-off collider cannot be hit
// A subclass gives the road speed of a cycle (segSpeed) and what a cycle start
// does besides (onCycleStart), and may choose the next prototype (nextSegIndex).
// A scene that lacks what the road needs is logged once and leaves the game inert.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ObjectAnimationPlayer;

class RunRoad : public Game {
 public:
  // The slowest road still moves: a speed at or below 0 has no cycle time.
  static constexpr float kSpeedFloor = 1;
  static constexpr int kCopies = 4;

  // ---- Settings ----
  std::string onObstacleMessage;
  std::vector<engine::Vec3> ways;
  std::string itemsTag = "ITEM";
  float itemRadius = 50;
  std::string bonusTag = "BONUS";
  std::string obstaclesTag = "OBSTACLE";
  std::string walkerName = "WALKER";
  float walkerScaleFar = 0.5f;
  float walkerSpeedRateMin = 1;
  float walkerSpeedRateMax = 2;
  std::string segsContainerName = "SEGMENTS";
  engine::Vec3 segsDist{1000, 0, 0};
  float segsSpeedMin = 100;
  float segsSpeedMax = 500;
  std::vector<engine::SoundRef> onObstacleAudios;
  engine::SoundRef onBonusAudio;
  std::string progressBarName = "PROGRESS";

  // ---- State ----
  engine::Handle<ObjectAnimationPlayer> walker;
  engine::Vec3 walkerScaleBase{1, 1, 1};
  std::vector<engine::Handle<engine::Object>> segs;
  std::vector<engine::Handle<engine::Object>> segsProto;
  float waysDist = 0;
  std::vector<engine::Handle<engine::Object>> items, obstacles, bonuses;
  std::optional<Randomizer> rndSegs, rndObstacleAudios;
  engine::Handle<engine::Rigidbody> walkerRigid;  // the gliding walkers' body

  double lastObstacleBumpTime = -1;  // the last obstacle hit that counted

  // ---- Options of a runner ----
  double recoverDelay = 0;  // the run clip returns this long after a counted hit
  bool depthZ = false;
  bool hitNeedsCollider = false;

  using Handler = void (RunRoad::*)(engine::Object&);

  // True once the road is set up; false (logged) when the scene lacks a part.
  bool roadReady() const { return roadReady_; }
  // The walker's object; null when there is none.
  engine::Object* walkerObject() const;

  // ---- Depth ----
  // 0 at the first way, 1 at the last, beyond them outside 0..1; 0 when all ways are at one height.
  float getRate(engine::Vec3 worldPos) const;
  float getRate() const;
  // 1 at the near way, walkerScaleFar at the far way.
  float depthScale(float rate) const { return 1 + rate * (walkerScaleFar - 1); }
  engine::Vec3 correctPos(engine::Vec3 worldPos) const;

  // ---- Segments ----
  engine::Vec3 getSegPos(int i) const { return segsDist * static_cast<float>(i - 1); }
  void refreshSegs();
  // One cycle at the speed segSpeed() gives (never below kSpeedFloor).
  void startSegs();
  void startSegs(double seconds);
  // The last copy has arrived: the next cycle while the level runs.
  void updateSegs();
  void stopSegs();

  // ---- Hits ----
  // The first listed object within the walker's band and radius gets `action`; true on a hit.
  bool collideObjs(std::vector<engine::Handle<engine::Object>>& list, const std::function<void(engine::Object&)>& action,
                   float radius);
  // The first listed object more than two radii behind the walker gets `action`.
  bool missObjs(std::vector<engine::Handle<engine::Object>>& list, const std::function<void(engine::Object&)>& action);
  // The object leaves its segment for the game, flies up 300 and fades out.
  void flyAway(engine::Object& obj);
  void fadeOut(engine::Object& obj, bool linear = true);
  void playObstacleAudio();
  double timeNow() const;

  // ---- A gliding walker ----
  // The walker's body, added (z and tilt frozen, no gravity) when the scene gives none.
  void addWalkerBody();
  // Between the near and the far way, with the scale and z of its depth; stops dead at an edge.
  void correctWalkerPlace();
  // One push up (+1) or down (-1), weaker at the far side; in the segment container's
  // coordinates or in the world's.
  void pushWalker(int dir, float impulse, bool throughContainer);

  // ---- Ending ----
  // Judging stops at once; gameOver after 0.5 s or the rest of the game's own sound.
  void gameWinDelay();
  virtual void gameOver() = 0;
  // The run clip again once the hit clip has ended (and recoverDelay has passed).
  void recoverWalker();
  // Seconds left of the game's own sound, 0 when silent.
  double ownSoundLeft();

 protected:
  // Lane spacing, walker, prototypes, bags, first fill. False leaves the game inert.
  bool setUpRoad();
  // Logged once; the game stays inert.
  void inert(const std::string& why);
  bool isInert() const { return inert_; }
  virtual float segSpeed() = 0;
  virtual void onCycleStart(float /*speed*/) {}
  virtual int nextSegIndex();
  // A copy of prototype `index` at slot `slot`.
  engine::Object* makeSeg(int index, int slot);
  void findTagged();

 private:
  bool roadReady_ = false;
  bool inert_ = false;
};

}  // namespace game
