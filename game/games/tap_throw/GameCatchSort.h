#pragma once
// Catch and sort: items leap up one after another from their launch spots;
// the player taps the right ones, which shrink and fly to the character.
// Tapping a wrong item, or letting a right one land untouched, costs a try.
// A set number of right items wins, the last try lost fails; launches come
// faster and jumps get shorter as the goal comes near. Stars by the fails.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ObjectJump;
class ProgressBar;

class GameCatchSort : public Game {
 public:
  static constexpr float kSpotDistance = 100;   // closer items share a launch spot
  static constexpr float kFlightTime = 0.5f;
  static constexpr float kFlightScale = 0.3f;

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;
  engine::ObjectRef target;
  std::vector<engine::Handle<ObjectJump>> itemsWrong;
  std::vector<engine::Handle<ObjectJump>> itemsCorrect;
  int maxCount = 20;
  int maxFailCount = 5;
  float maxJumpTime = 3;
  float minJumpTime = 1;
  engine::Handle<engine::Animator> person;
  engine::SoundRef onJumpAudio;
  engine::SoundRef onTapAudio;
  std::vector<engine::SoundRef> onOkAudios;
  std::vector<engine::SoundRef> onWrongAudios;
  std::vector<engine::SoundRef> onLostAudios;
  engine::ObjectRef helper;

  // ---- State ----
  std::vector<engine::Handle<ObjectJump>> items;
  std::vector<engine::Vec3> places;
  int count = 0;
  int failCount = 0;
  float itemsJumpHeight = -1;
  bool helperShown = false;
  static constexpr float ScreenHeight = 768;

  void Simplify() override;
  void Init() override;
  void StartGame() override;
  int currStars() override;

  void OnItemTap(int64_t id);
  void OnJumpFinish(int64_t id, bool aborted);
  void MoveToTargetComplete(engine::Object* obj);

  static std::vector<engine::Vec3> CollectPlaces(const std::vector<engine::Handle<ObjectJump>>& items);
  float CalcJumpTime() const;
  float CalcDelay(float jumpTime) const;

 private:
  void HideHelper();
  void ShowHelper();
  void StartRound();
  void IEStartRound(float delay);
  void MoveToTarget(ObjectJump& item);
  void CheckFinish();
  void OnWrong();
  void OnLost();
  void trigger(const char* name);
  void playFromBag(const std::vector<engine::SoundRef>& clips, std::optional<Randomizer>& bag, const char* setting);
  static bool holds(const std::vector<engine::Handle<ObjectJump>>& list, const engine::Object* obj);
  float progressRate() const;

  std::optional<Randomizer> rndItem, rndPlace, rndOkAudios, rndWrongAudios, rndLostAudios;
  bool inert_ = false;
};

}  // namespace game
