#pragma once
// Contact and nearness triggers: a collision handed to a callback
// (ObjectCollider), a callback each time a named target comes within a radius
// (ObjectColliderRadius), a message sent up on a collision with anything not
// ignored (ObjectOnCollideMessage) and a target that swells when touched or hit
// and shrinks back (ObjectTarget).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectCollider : public ObjBase {
 public:
  std::function<void(engine::Object*)> onCollision;  // given the other object

  void OnContactBegin(const engine::Contact& contact) override;
};

class ObjectColliderRadius : public ObjBase {
 public:
  std::function<void(engine::Object*)> onCollision;  // given this component's own object
  float radius = 100;
  std::string targetName;
  bool is2D = true;  // depth is ignored in the distance

  bool collided() const { return isCollided; }
  engine::Object* getTarget() const { return target.get(); }

  void OnFrame() override;

 private:
  bool isCollided = false;
  engine::Handle<engine::Object> target;
  bool lookedUp = false;  // a target was found once (it may have been deleted since)
};

class ObjectOnCollideMessage : public ObjBase {
 public:
  std::string onCollisionMessage;
  std::vector<std::string> ignoredNames;  // empty: no message is ever sent

  void OnContactBegin(const engine::Contact& contact) override;
};

class ObjectTarget : public TouchObject {
 public:
  float enlargeScale = 1.5f;

  bool scaled() const { return isScaled; }
  bool touchedOnce() const { return isTouched; }

  void OnFirstFrame() override;
  void onTouchAction() override;
  void Update_This() override;
  void OnContactBegin(const engine::Contact& contact) override;

 private:
  void enlarge();

  engine::Vec3 startScale{1, 1, 1};
  engine::Vec3 myScale{1, 1, 1};
  bool isScaled = false;
  bool isTouched = false;
  bool started = false;
};

}  // namespace game
