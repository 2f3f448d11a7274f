#pragma once
// Two animation aids that mini-games call from code: FlyToTarget sends a copy
// of an object on a curved flight to a target and removes it on arrival;
// HelpFinger_Line shows a hint pointer that fades in, glides and fades out
// again and again until it is hidden.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class FlyToTarget : public ObjBase {
 public:
  using Action = std::function<void(engine::Object*)>;

  // Settings.
  Action onCompleteAction;          // called on arrival
  engine::ObjectRef onCompleteParam;  // its argument

  // Flies a copy of proto to the target's world position in dt seconds (linear),
  // scaling it by scaleTo and, with rotate, spinning it one turn a second.
  // Returns the copy; nullptr (and no copy) when proto or target is missing.
  static engine::Object* GoTo(engine::Object* proto, engine::Object* target, float dt, Action onCompleteAction,
                              engine::Object* onCompleteParam, float scaleTo, bool rotate);
  // The target found by name among the active objects; scale 1, no spin.
  static engine::Object* GoTo(engine::Object* proto, const std::string& targetName, float dt);
  static engine::Object* GoTo(engine::Object* proto, const std::string& targetName, float dt,
                              Action onCompleteAction, engine::Object* onCompleteParam);

  // Starts the flight of this component's own object.
  void goTo(engine::Object* target, float scaleTo, float dt, Action onCompleteAction,
            engine::Object* onCompleteParam, engine::EaseType easeType, bool rotate);
  void goTo(engine::Vec3 target, float scaleTo, float dt, Action onCompleteAction, engine::Object* onCompleteParam,
            engine::EaseType easeType, bool rotate);
  // The three world points of a flight.
  static std::vector<engine::Vec3> GetCurvePath(engine::Vec3 posFrom, engine::Vec3 posTo);
  // The flight's completion: the callback, then the copy is removed.
  void goToComplete();
};

class HelpFinger_Line : public engine::Component {
 public:
  // Settings.
  engine::ObjectRef pointer;  // unset: this component's own object
  float moveTime = 1;
  float fadeTime = 1;
  engine::EaseType easeType = engine::EaseType::linear;
  engine::Vec3 posFrom;
  engine::Vec3 posTo;

  // The pointer (stored on first use); nullptr when the one set was deleted.
  engine::Object* Pointer();
  void Show(engine::Vec3 from, engine::Vec3 to);
  void Hide();
  void FadeIn();
  void MoveTo();
  void FadeOut();

 private:
  bool warnedGone_ = false;
};

}  // namespace game
