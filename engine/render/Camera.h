#pragma once
// The orthographic camera. Screen points are pixels with the origin at the
// bottom left of the drawing area; their z is the distance along the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

// What a camera sees: its placement, half-height in world units and the
// drawing area in pixels. Visible width follows the area's aspect.
struct CameraView {
  Vec3 position{0, 0, -10};
  Quat rotation;
  float halfHeight = 384;
  int screenWidth = 1024;
  int screenHeight = 768;

  float aspect() const { return screenHeight > 0 ? float(screenWidth) / float(screenHeight) : 1.0f; }
  float halfWidth() const { return halfHeight * aspect(); }
  Vec3 forward() const { return rotation * Vec3{0, 0, 1}; }
  Vec3 worldToScreen(Vec3 world) const;
  Vec3 screenToWorld(Vec3 screen) const;
  // From the camera's plane through the screen point, along the view.
  Ray screenPointToRay(Vec2 screen) const;
  // From world points to SDL's pixel space (origin upper left, y down), the
  // distance along the view in z: worldToScreen as one matrix.
  Mat4 screenMatrix() const;

  // The main camera's view over the world's drawing area; without a camera
  // component, the object tagged "MainCamera" (or the default placement).
  static CameraView mainOf(const World& world);
};

class Camera : public Component {
 public:
  // Only orthographic projection is drawn; the flag is kept for callers that set it.
  bool orthographic = true;
  float orthographicSize = 384;  // half-height in world units
  float depth = 0;               // cameras draw in rising depth

  CameraView view() const;
  Vec3 worldToScreen(Vec3 world) const { return view().worldToScreen(world); }
  Vec3 screenToWorld(Vec3 screen) const { return view().screenToWorld(screen); }
  Ray screenPointToRay(Vec2 screen) const { return view().screenPointToRay(screen); }
  float visibleWidth() const { return view().halfWidth() * 2; }
  float visibleHeight() const { return orthographicSize * 2; }

  // The camera of the object tagged "MainCamera", else the first enabled camera.
  static Camera* main(const World& world);
  // The first enabled camera of an object tagged "MainCamera", or null.
  static Camera* tagged(const World& world);
};

}  // namespace engine
