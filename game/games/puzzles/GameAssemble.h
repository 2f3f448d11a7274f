#pragma once
// The drag-to-assemble picture game: loose parts lie in a tray below the
// picture, each belonging to one place of it (part i of the holders of
// "ITEMS" to place i of "ASSEMBLED", both in the order of the numbers in their
// names). The player drags a part through its drag copy; dropped within
// `precision` of its own place the copy vanishes and the place's hidden
// picture part fades in; dropped anywhere else the copy flies back, the part
// returns to the tray and a mistake is counted. failCountMax mistakes fail the
// level, also a timed one. Every part placed wins after the success clip (1 s
// without clips); the clock runs until then.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/games/puzzles/AssembleGame.h"

namespace game {

class ProgressBar;
class TouchObject;

class GameAssemble : public AssembleGame {
 public:
  // ---- Settings ----
  std::string targetsContainerName = "ASSEMBLED";
  std::string itemsContainerName = "ITEMS";
  bool remixItems = true;
  std::string progressBarName = "PROGRESS";          // optional
  std::string progressFailName = "PROGRESS-FAIL";    // required

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> targets;  // place i belongs to part i
  std::vector<engine::Handle<TouchObject>> items;
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;

  void Init() override;
  void StartGame() override;

  void initTargets();
  void initItems();
  void RemixItems();
  // Colliders of all parts on or off; the part whose object has `enabledID` always on (0: none).
  void setItems(bool enabled, int64_t enabledID);
  int getItemIndex(int64_t id) const;
  // Shows the place's hidden picture part, fading it in over dt (dt <= 0: only shown or hidden).
  void SetActiveChilds(engine::Object* place, bool isActive, float dt);
  void onTouchItem(int64_t id);
  void onReleaseItem(int64_t id);
  void onReleaseCorrect(int index);
  void onReleaseWrong();
  void onGoBackComplete(int64_t id);

  engine::Object* itemObject(int index) const;
  engine::Object* targetObject(int index) const;
  int itemCount() const { return static_cast<int>(items.size()); }
};

}  // namespace game
