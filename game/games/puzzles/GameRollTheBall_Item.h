#pragma once
// A tile of the roll-the-ball board: a square that slides along its allowed
// axes (ObjectDragAxis) and carries a piece of path from the middle of its
// gate1 edge to the middle of its gate2 edge, straight across or as a quarter
// circle round a corner. A walker put on it with PlayWalk is carried along
// that path between two fractions of it (0 at gate1, 1 at gate2).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/behaviours/ObjectDragAxis.h"
#include "game/games/common/BoxSide.h"

namespace game {

class GameRollTheBall_Item : public ObjectDragAxis {
 public:
  // ---- Settings ----
  BoxSide gate1 = BoxSide::top;
  BoxSide gate2 = BoxSide::top;
  engine::ObjectRef seg;             // decoration faded out when the finished path is walked
  engine::ObjectRef itemsContainer;  // small things on the path, taken as the walker passes
  engine::Vec3 size{};               // zero: taken from the collider

  // ---- Walk ----
  std::function<void(GameRollTheBall_Item&, float)> onWalkComplete;
  engine::Handle<engine::Object> walker;
  double startWalkTime = -1;
  float walkTime = -1, rateFrom = -1, rateTo = -1;

  // Size times the world scale; resolved from the box (or sphere) collider once.
  engine::Vec3 Size();
  engine::Vec2 GateStep(BoxSide gate) { return GateDir(gate) * Size().x; }
  // The offset from the centre of the point at `rate` along the path.
  engine::Vec2 RoutePoint(float rate);
  void PlayWalk(engine::Object* walkerObj, std::function<void(GameRollTheBall_Item&, float)> done, float time,
                float from, float to);
  bool IsWalking() const { return startWalkTime >= 0; }
  void HideItems(float rate);
  // A locked tile cannot be touched.
  void Lock(bool locked);
  bool HasGate(BoxSide s) const { return gate1 == s || gate2 == s; }
  // The other end of the path from `s`.
  BoxSide OtherGate(BoxSide s) const { return gate1 == s ? gate2 : gate1; }
  std::string ToString() const;

  void Update_This() override;

 private:
  engine::Vec2 RouteArc(engine::Vec2 core, float aFrom, float aTo, float s);
  std::vector<engine::Handle<engine::Object>> items_;
  bool itemsRead_ = false;
};

}  // namespace game
