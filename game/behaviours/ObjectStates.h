#pragma once
// An object that shows one of several looks, each a copy of a resource
// template, switched by broadcast messages; a look other than the base look
// gives way to the base look after stateDuration seconds.
//
// Also the helper the state buttons and sliders share: a copy of a template
// placed on an owner and made its child.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace game {

// A copy of the template `templateName` at the owner's world position and
// rotation (with the owner's own local scale when `ownerScale`), made a child
// of the owner keeping that world placement. nullptr, with one warning line
// per owner and name, when there is no such template; `who` names the caller.
engine::Object* copyTemplateOnto(engine::Object& owner, const std::string& templateName, bool ownerScale,
                                 const char* who);

class ObjectStates : public ObjBase {
 public:
  // Settings.
  std::string baseStateName;                     // template of the base look
  std::vector<std::string> stateNames;           // templates of the other looks
  std::vector<std::string> stateSwitchMessages;  // message i switches to stateNames[i]
  float stateDuration = 1;                       // seconds before a look returns to the base look
  engine::ObjectRef state;                       // the object now showing the look

  // State.
  std::string currentStateName;
  float dTime = 0;  // seconds since the last switch

  void OnFirstFrame() override;
  void OnFrame() override;
  void CatchMessage(const std::string& message) override;

  // Switches to the named look at once (a look already shown is made afresh).
  void updateState(const std::string& stateName);
  // A copy of the named template on this object; nullptr when there is none.
  engine::Object* getState(const std::string& stateName);

 private:
  // The entries of the two lists that pair up (the shorter list's length).
  size_t pairedCount() const;
};

}  // namespace game
