#pragma once
// Keeps a scene camera orthographic over the 1024 by 768 design area: it shows
// 768 world units of height, so one world unit is one design pixel.
#include "engine/core/Component.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game {

class Camera2D : public engine::Component {
 public:
  static int targetWidth;   // 1024
  static int targetHeight;  // 768

  void OnCreated() override;
  void OnFrame() override;
  void SetUniform();
  static float getViewSize();
  static float getTargetScreenWidth() { return static_cast<float>(targetWidth); }
  static float getTargetScreenHeight() { return static_cast<float>(targetHeight); }

  // The camera hand-over every screen runs when it is created (Game::removeCamera
  // calls it with Game::mainCam): among the objects tagged "MainCamera" the last
  // one with a camera that is not `mainCam`'s takes over, the children of the old
  // camera's object (the darkness overlay, cached menus) move under it keeping
  // their world placement, and every other tagged object is destroyed at once.
  // `mainCam` null: the world's current main camera. Returns the camera kept.
  static engine::Camera* HandOverMainCamera(engine::World& world, engine::Camera* mainCam);

  static void ResetForTests();
};

}  // namespace game
