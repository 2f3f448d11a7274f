#pragma once
// A rival of the running competition: drifts along the road at its drift
// speed (positive falls back, negative runs ahead) and dodges the obstacles
// ahead of it sideways, between the near and the far way.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameRunCompetition;

class GameRunCompetition_Enemy : public ObjBase {
 public:
  float moveSpeed = 200;
  float loseSpeed = 0;
  engine::Vec3 wayMin{0, -200, 0}, wayMax{0, 200, 0};
  engine::Handle<GameRunCompetition> game;
  bool started = false;
  engine::Vec3 currShift{0, 0, 0};
  engine::Vec3 scaleBase{1, 1, 1};
  engine::Vec3 posFrom, posTo;
  double moveTime = 0;

  void OnFirstFrame() override;
  void OnFrame() override;
  void StartRace(GameRunCompetition& g);
  void StopRace();
  void SetLoseSpeed(float v);

  float getRate() const;
  engine::Vec3 getShift();
  // The nearest of `objs` ahead of `pos` within the look-ahead and the height band.
  static engine::Object* getNextObstacle(const std::vector<engine::Object*>& objs, engine::Vec3 pos, float dir,
                                         float r, float lookAhead);

 private:
  void moveTo(engine::Vec3 dv);
  bool scaleKept_ = false;
};

}  // namespace game
