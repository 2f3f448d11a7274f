#pragma once
// Sizes the box collider of its object to the picture its renderer shows, as
// soon as the renderer has something to show (an atlas sprite builds its quad
// in its first frame, after the shell has given its button a collider), then
// takes itself off.
#include "engine/core/Component.h"

namespace game {

class BoxColliderFit : public engine::Component {
 public:
  // Depth of a box around a flat picture: thin enough for a menu a few units in
  // front of the camera, so the touch ray starts outside it.
  static constexpr float kDepth = 1;

  void OnFirstFrame() override { tryFit(); }
  void OnFrame() override { tryFit(); }
  // Fits the object's box collider; true when its renderer reported a size.
  static bool fit(engine::Object& obj);

 private:
  void tryFit();
};

}  // namespace game
