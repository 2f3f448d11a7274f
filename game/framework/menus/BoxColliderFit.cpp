/*
 * Tries frame by frame to size an object's box collider to its picture and removes itself at the
 * first success.
 */
#include "game/framework/menus/BoxColliderFit.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"

namespace game {

bool BoxColliderFit::fit(engine::Object& obj) {
  auto* box = obj.getComponent<engine::BoxCollider>();
  if (!box || !box->fitToBounds()) return false;
  // Only ever deepens the box: a flat picture's 0 becomes 1, while 3 stays 3.
  box->size.z = std::max(box->size.z, kDepth);
  return true;
}

void BoxColliderFit::tryFit() {
  if (removed() || !fit(object())) return;
  object().removeComponent(this);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::BoxColliderFit, engine::Component, "BoxColliderFit") {}
