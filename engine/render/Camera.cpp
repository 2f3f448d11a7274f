/*
 * Maps between world points and screen pixels for an orthographic view and picks the camera that
 * supplies it. A CameraView is a snapshot: Camera::view() copies the object's placement and the
 * current screen size into it, so it must be fetched again after either changes. worldToScreen and
 * screenToWorld undo each other, and screenMatrix is the first of them with y flipped.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace engine {

// In the default view of 1024 x 768 with half-height 384, the half-width is 512, so a point 256
// right of and 192 below the centre lands at (768, 192). Points out of view give values outside
// the area; nothing is clamped.
Vec3 CameraView::worldToScreen(Vec3 world) const {
  Vec3 rel = rotation.inverse() * (world - position);
  float hw = halfWidth();
  float x = (rel.x / hw + 1.0f) * 0.5f * float(screenWidth);
  float y = (rel.y / halfHeight + 1.0f) * 0.5f * float(screenHeight);
  return {x, y, rel.z};
}

// Both screen sizes are divisors and must not be zero.
Vec3 CameraView::screenToWorld(Vec3 screen) const {
  float hw = halfWidth();
  Vec3 rel{(screen.x / float(screenWidth) * 2.0f - 1.0f) * hw, (screen.y / float(screenHeight) * 2.0f - 1.0f) * halfHeight,
           screen.z};
  return position + rotation * rel;
}

// In an orthographic view all rays are parallel: the screen point shifts the origin only.
Ray CameraView::screenPointToRay(Vec2 screen) const {
  Ray r;
  r.origin = screenToWorld({screen.x, screen.y, 0});
  r.direction = forward().normalized();
  return r;
}

CameraView CameraView::mainOf(const World& world) {
  if (Camera* c = Camera::main(world)) return c->view();
  CameraView v;
  // This fallback takes only the placement from the object; the half-height stays at its default.
  if (Object* o = world.mainCamera()) {
    v.position = o->position();
    v.rotation = o->rotation();
  }
  Display::screenSizeOf(world, v.screenWidth, v.screenHeight);
  return v;
}

CameraView Camera::view() const {
  CameraView v;
  v.position = object().position();
  v.rotation = object().rotation();
  // A size of zero or less is replaced, because worldToScreen and screenMatrix divide by the
  // half-height.
  v.halfHeight = orthographicSize > 0 ? orthographicSize : 384;
  Display::screenSizeOf(world(), v.screenWidth, v.screenHeight);
  return v;
}

Mat4 CameraView::screenMatrix() const {
  // Into the camera's frame, then onto the drawing area (y down, as SDL has it).
  Mat4 toCamera = Mat4::trs({0, 0, 0}, rotation.inverse(), {1, 1, 1}) * Mat4::trs(-position, Quat{}, {1, 1, 1});
  Mat4 toPixels;
  toPixels.m[0] = 0.5f * float(screenWidth) / halfWidth();
  // The minus turns y downward: 192 above the centre gives -192 + 384 = 192 pixels from the top.
  toPixels.m[5] = -0.5f * float(screenHeight) / halfHeight;
  toPixels.m[12] = 0.5f * float(screenWidth);
  toPixels.m[13] = 0.5f * float(screenHeight);
  return toPixels * toCamera;
}

Camera* Camera::tagged(const World& world) {
  for (Camera* c : world.runningComponents<Camera>())
    if (c->object().tag() == "MainCamera") return c;
  return nullptr;
}

// Without a tagged camera the order of runningComponents decides; depth is not consulted.
Camera* Camera::main(const World& world) {
  if (Camera* c = tagged(world)) return c;
  auto all = world.runningComponents<Camera>();
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::Camera, engine::Component, "Camera") {
  t.setting("orthographic", &engine::Camera::orthographic);
  t.setting("orthographicSize", &engine::Camera::orthographicSize);
  t.setting("depth", &engine::Camera::depth);
}
