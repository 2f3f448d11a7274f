#pragma once
// A character of the quest: walks a list of route nodes one segment after the
// other at its speed, facing the way it goes and taking the scale of the
// nodes as it covers their height, then goes idle and reports back.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/graph/Node.h"

namespace engine {
class Animator;
}

namespace game {

class GameQuest_Person : public ObjBase {
 public:
  engine::Handle<engine::Animator> animator;  // its own object's when not set
  float speed = 0;                            // world units a second
  engine::SoundRef walkSound;
  std::function<void(GameQuest_Person&)> onGoComplete;
  NodeList route;                              // the nodes still to reach
  float fromY = -1;

  void OnCreated() override;
  void OnFrame() override;
  void SetScale(float scale);
  bool IsWalking() const { return route && !route->empty(); }
  void Go(NodeList path, std::function<void(GameQuest_Person&)> done);
  void GoTo(engine::Vec3 pos, engine::Vec3 scale);
  void GoToCOmplete();
  void SetTrigger(const std::string& trigger);
  const std::string& lastTrigger() const { return last_; }

 private:
  std::string last_;
};

}  // namespace game
