#pragma once
// Travellers: objects with simple lives of their own.
//   ObjectTraveler - wanders to random points of an area, resting between trips
//   ObjectPatrol   - now and then flies to a random one of its places
//   ObjectHorovod  - carries its children round one ellipse (a ring dance)
// Positions are local unless said otherwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectTraveler : public TouchObject {
 public:
  // Settings.
  engine::Vec2 travelSize;        // zero: the visible screen, taken at the start
  engine::Vec2 minTravelSize;
  float travelSpeed = 100;        // world units per second
  float travelPause = 1;          // rest after a trip; negative: no automatic trips
  float pauseAnimationRate = 1;
  float goAnimationRate = 1;
  bool startOnAwake = false;
  std::string messageToStart;     // stored only
  bool rotateToGo = true;
  bool flipToGo = false;

  // State.
  engine::Vec3 startPos;
  float startA = 0;               // degrees about z at the start
  bool isTraveling = false;
  float stopTime = -1;
  float animSpeed = 1;
  bool flipped = false;

  void OnFirstFrame() override;
  void onTapAction() override;
  void Update_This() override;

  void goTo(engine::Vec3 pos);
  void setPosition(engine::Vec3 pos);
  void setAnimationRate(float rate);
  void onGoComplete();
  // A random point of the area around startPos.
  engine::Vec3 randomPoint();
  // The object's angle about z in degrees (negative for a turn about -z).
  float angleZ() const;

 private:
  void face(engine::Vec3 heading);
  bool warnedSpeed_ = false;
};

class ObjectPatrol : public ObjBase {
 public:
  // Settings.
  std::vector<engine::ObjectRef> places;
  float moveTime = 1;
  float delayTime = 2;

  // State.
  engine::ObjectRef currentPlace;
  int currentPlaceIndex = -1;
  float nextMoveTime = -1;
  std::unique_ptr<Randomizer> rnd;  // over the indexes of places, made on first use

  void OnFirstFrame() override;
  void OnFrame() override;
  void onMoveComplete(int index);
  engine::Object* GetCurrentPlace() const { return currentPlace.get(); }
  int GetCurrentPlaceIndex() const { return currentPlaceIndex; }

 private:
  bool warnedEmpty_ = false;
  bool warnedGone_ = false;
};

class ObjectHorovod : public TouchObject {
 public:
  // Settings.
  float rotationTime = 1;  // seconds per revolution
  int dir = 1;             // 0 or less: clockwise (-1); else anticlockwise (1)

  // State.
  float a = 1, b = 1;      // semi-axes
  float x0 = 0, y0 = 0;    // centre
  std::vector<float> angle;
  std::vector<float> rate;
  float startTime = 0;

  void OnFirstFrame() override;
  // Replaces the touch dispatch: no touches, and neither the lock nor freezing stops it.
  void OnFrame() override;
  // Measures the ellipse from the children where they stand.
  void measure();

 private:
  std::vector<engine::Handle<engine::Object>> dancers_;
  bool warnedTime_ = false;
};

}  // namespace game
