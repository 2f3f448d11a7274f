#pragma once
// The assemble game with hidden places: the parts and their places are lists
// set in the scene (place i belongs to part i). The drag copy also turns
// toward its place's rotation as it nears it. A part placed on a childless
// place takes that place (which swells a little and fades out); on a place
// with children the part stays hidden while the children show and the
// place's animator fires "action". A hint finger points from the first part
// still in the tray to its place, at the start and after a release while the
// player struggles. Mistakes count only in untimed levels. At the last part
// some objects hide and others show, the clock stops, and the win follows
// after the success clip, or on the tap of the OK control when there is one.
// Repeated fails ease the level (a longer copper time, more mistakes allowed).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/games/puzzles/AssembleGame.h"

namespace game {

class HelpFinger_Line;
class ProgressBar;
class TouchObject;

class GameAssembleHidden : public AssembleGame {
 public:
  // ---- Settings ----
  std::vector<engine::ObjectRef> targets;
  std::vector<engine::ObjectRef> items;  // objects with a TouchObject (added when missing)
  std::vector<std::string> messages;     // messages[i] is sent when part i is placed
  bool remixItems = true;
  engine::ObjectRef buttonOk;
  engine::SoundRef onCompleteAudio;
  std::string onCompleteMessage;
  engine::ObjectRef progress;      // a ProgressBar, optional
  engine::ObjectRef progressFail;  // a ProgressBar, required in untimed levels
  std::vector<engine::ObjectRef> hideOnComplete;
  std::vector<engine::ObjectRef> unhideOnComplete;
  engine::ObjectRef helper;        // a HelpFinger_Line, optional

  // ---- State ----
  std::vector<bool> placed;  // part i is on its place

  void Simplify() override;
  void Init() override;
  void StartGame() override;

  void initItems();
  void RemixItems();
  // Colliders of every part off, except the one whose object has `exclude_id` (0: none).
  void LockItems(int64_t exclude_id);
  void UnLockItems();
  void ShowHelper();
  void HideHelper();
  int getItemIndex(int64_t id) const;
  void onTouchItem(int64_t id);
  void onReleaseItem(int64_t id);
  void OnReleaseCorrect(int index);
  void OnReleaseWrong();
  void onGoBackComplete(int64_t id);
  void PlaceTo(int item, int target);
  void OnOk(int64_t id);

  engine::Object* itemObject(int index) const;
  engine::Object* targetObject(int index) const;
  int itemCount() const { return static_cast<int>(items.size()); }
  HelpFinger_Line* helpFinger() const;

 private:
  ProgressBar* bar(const engine::ObjectRef& ref) const;
};

}  // namespace game
