#pragma once
// Lanes the walker hops between, one lane at a time, by a short move of its
// local position and scale. The lanes are local positions of the walker; the
// lane axis is y when any lane has a y, else x. A hop up goes to the next
// higher lane, a hop down to the next lower; a hop under way ignores presses.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {

class RunLanes {
 public:
  std::vector<engine::Vec3> ways;
  float scaleFar = 0.5f;
  float moveTime = 0.5f;
  engine::Vec3 scaleBase{1, 1, 1};
  engine::Vec3 moveDir{1, 0, 0};
  int currNWay = 0;
  bool walkerMoving = false;

  // Reads the lane axis and puts the walker on its nearest lane.
  void init(const std::vector<engine::Vec3>& lanes, engine::Object& walker, engine::Object& game);
  int getNearestNWay(engine::Vec3 localPos) const;
  engine::Vec3 lanePos(int k) const;
  engine::Vec3 getWalkerScale(int k) const;
  void setWalker(int k);
  // +1 up, -1 down; true when the walker starts a hop.
  bool hop(int dir);
  void moveWalkerComplete() { walkerMoving = false; }

 private:
  void moveWalker(int k);
  engine::Handle<engine::Object> walker_;
  engine::Handle<engine::Object> game_;
};

}  // namespace game
