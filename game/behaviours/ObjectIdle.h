#pragma once
// Small clip helpers scene designers attach:
// - ObjectAnimatorOnMove runs the current clip as fast as its object moves.
// - ObjectAnimatorTrigger turns broadcast messages into animator triggers.
// - ObjectIdle keeps an idle clip running and now and then plays another.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class Animator;
class ClipAnimation;
}

namespace game {

class ObjectAnimatorOnMove : public ObjBase {
 public:
  engine::Vec3 rate{1, 1, 1};  // weight of the movement along each local axis
  engine::Vec3 lastPos{};
  double lastTime = -1;
  engine::Handle<engine::ClipAnimation> anime;

  void OnFirstFrame() override;
  void OnFrame() override;
};

class ObjectAnimatorTrigger : public ObjBase {
 public:
  std::vector<std::string> triggers;
  std::vector<std::string> messagesToStart;  // parallel to triggers

  void CatchMessage(const std::string& message) override;

 private:
  engine::Handle<engine::Animator> animator_;
  bool looked_ = false;
};

class ObjectIdle : public ObjBase {
 public:
  engine::ClipRef clipIdle;
  std::vector<engine::ClipRef> clips;
  float delayMin = 5;
  float delayMax = 10;
  engine::Handle<engine::ClipAnimation> anime;
  Randomizer rndClip{0};
  double nextClipTime = -1;

  void OnCreated() override;
  void OnFrame() override;

 private:
  double nextDelay();
  bool warnedEmpty_ = false;
  size_t rndSize_ = 0;
};

}  // namespace game
