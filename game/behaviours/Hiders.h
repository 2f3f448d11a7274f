#pragma once
// Components that change how an object takes part in the scene when a
// broadcast names them: ObjectHider hides or shows the object and everything
// below it (drawing and collision), ObjectBlocker switches the colliders of the
// object and its direct children, ObjectConnectTo moves the object under
// another one found by name, ObjectFreeze freezes the ObjBase components below
// it and can pin the object to a fixed world position. An unset message
// matches nothing.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectHider : public TouchObject {
 public:
  // Settings.
  engine::SoundRef hideAudio;
  engine::SoundRef unhideAudio;
  bool hideOnAwake = false;     // hidden silently before the first frame
  std::string messageToSwitch;  // toggles
  std::string messageToHide;
  std::string messageToUnhide;

  // State.
  bool visible = true;

  // Renderers and colliders of the object and every descendant on or off.
  static void setVisible(engine::Object* obj, bool on);

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;

 private:
  // Shows or hides according to `visible` and plays the matching sound.
  void apply();
};

class ObjectBlocker : public TouchObject {
 public:
  bool blockOnAwake = false;
  std::string messageToBlock;
  std::string messageToUnblock;
  bool blockOnTap = false;  // a tap on the object's own collider switches its colliders off

  // The colliders of the object and of each direct child (not deeper) off or on.
  void block(bool blocked);

  void OnFirstFrame() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;
};

class ObjectConnectTo : public ObjBase {
 public:
  std::string messageToConnect;
  std::string connectToName;  // the active object that becomes the parent

  // Moves this object under the named one, keeping its world placement; nothing when it is missing.
  void connectTo();

  void CatchMessage(const std::string& message) override;
};

class ObjectFreeze : public ObjBase {
 public:
  std::string messageToStart;  // freezes this component and the ObjBase components below
  engine::Vec3 posFrozen{};    // world position the object is held at
  bool isFrozen = false;       // hold it there every frame (scene setting only)

  void CatchMessage(const std::string& message) override;
  void OnFrame() override;
};

}  // namespace game
