/*
 * Rewrites the orthographic size of the object's camera at creation and on each frame, so a size
 * set elsewhere lasts until the next update. A separate static step reduces the tagged main
 * cameras to one and hands it the old camera's children.
 */
#include "game/framework/sprites/Camera2D.h"

#include <algorithm>

#include "engine/core/DispatchGuard.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

int Camera2D::targetWidth = 1024;
int Camera2D::targetHeight = 768;

void Camera2D::OnCreated() {
  if (auto* cam = object().getComponent<engine::Camera>()) cam->orthographic = true;
  SetUniform();
}

void Camera2D::OnFrame() { SetUniform(); }

void Camera2D::SetUniform() {
  auto* cam = object().getComponent<engine::Camera>();
  if (cam && cam->orthographicSize != getViewSize()) cam->orthographicSize = getViewSize();
}

// An orthographic size is half the visible height: min(768, 1024) / 2 = 384.
float Camera2D::getViewSize() { return static_cast<float>(std::min(targetHeight, targetWidth)) / 2.0f; }

engine::Camera* Camera2D::HandOverMainCamera(engine::World& world, engine::Camera* mainCam) {
  if (!mainCam) mainCam = engine::Camera::main(world);
  std::vector<engine::Handle<engine::Object>> tagged;
  // Kept as handles and looked up again in the loops below, since an object may be gone by then.
  for (engine::Object* o : world.findAllWithTag("MainCamera")) tagged.emplace_back(o);
  if (tagged.size() < 2) return mainCam;

  engine::DispatchGuard guard(world);
  engine::Handle<engine::Camera> candidate(mainCam);
  for (auto& h : tagged) {
    engine::Object* o = h.get();
    if (!o || (mainCam && o == &mainCam->object())) continue;
    if (auto* cam = o->getComponent<engine::Camera>()) candidate = cam;
  }
  if (candidate.get() != mainCam && mainCam && candidate) {
    engine::Object* from = &mainCam->object();
    engine::Object* to = &candidate->object();
    // Walks a copy, because setParent changes the children list.
    for (engine::Object* child : std::vector<engine::Object*>(from->children())) child->setParent(to, true);
  }
  // Stays null when there was no main camera and no tagged object has one; then all tagged objects
  // are destroyed.
  mainCam = candidate.get();
  for (auto& h : tagged) {
    engine::Object* o = h.get();
    if (o && (!mainCam || o != &mainCam->object())) world.destroy(o);
  }
  return mainCam;
}

void Camera2D::ResetForTests() {
  targetWidth = 1024;
  targetHeight = 768;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::Camera2D, engine::Component, "Camera2D") {}
