#pragma once
// A thing to do in the quest picture: tapped, its character walks to its
// standing point and does it, unless items it needs are not done yet.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/touch/TouchObject.h"

namespace engine {
class Animator;
}

namespace game {

class GameQuest_Person;

class GameQuest_Item : public TouchObject {
 public:
  // ---- Settings ----
  std::string message_notready_key;
  std::string message_ready_key;
  engine::ObjectRef point;                        // where the character stands to do it
  engine::Handle<GameQuest_Person> person;
  std::string person_trigger;
  engine::ObjectRef person_item;                  // shown when the action is over
  engine::Handle<engine::Animator> action;        // gets "action" when the action is over
  float action_duration = 1;
  std::vector<engine::Handle<GameQuest_Item>> itemsRequired;
  bool notReadyDisabled = false;
  bool disableColliderOnDone = true;
  engine::SoundRef actionSound;
  engine::SoundRef notReadySound;

  std::function<void(GameQuest_Item&)> onTap;

  bool IsReady() const;
  bool IsEnabled() const { return notReadyDisabled ? IsReady() : true; }
  bool IsDone() const { return isDone; }
  void SetDone(bool done);

  void onTapAction() override;

 private:
  bool isDone = false;
};

}  // namespace game
