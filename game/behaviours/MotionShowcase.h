#pragma once
// Drives the motion aids that only code can start, so a content scene can show
// them: every `period` seconds a copy of `proto` flies to `target`, and at the
// first frame the hint of `hint` starts between `hintFrom` and `hintTo`.
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/behaviours/FlyToTarget.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class MotionShowcase : public ObjBase {
 public:
  engine::ObjectRef proto;
  engine::ObjectRef target;
  float period = 2;
  float flyTime = 1;
  float scaleTo = 0.5f;
  bool rotate = true;
  engine::Handle<HelpFinger_Line> hint;
  engine::ObjectRef hintFrom;
  engine::ObjectRef hintTo;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  double next_ = 0;
};

}  // namespace game
