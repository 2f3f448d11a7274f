#pragma once
// The shifted-strip picture: a picture cut into vertical strips, each shifted
// up or down by a number of steps, the row of strips possibly turned round by
// a few places. The button under a strip shifts the strip above it one step
// (wrapping round); the left and right buttons turn the whole row by one
// place. When every strip is home the level is won by the level's time rule,
// after an optional OK button. Players without stars on the level, or after
// failing it, see a finger on the button of the first misplaced strip.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class SpriteTextureMap2D;
class TouchObject;

class GamePuzzleLine : public Game {
 public:
  // A strip is home within this distance of its home position.
  static constexpr float kHomeDistance = 0.1f;
  // Fresh shuffles tried while the shuffle leaves the picture whole.
  static constexpr int kShuffleTries = 10;

  // ---- Settings ----
  std::vector<engine::Handle<SpriteTextureMap2D>> segs;  // left to right, equally spaced
  std::vector<engine::Handle<TouchObject>> buttons;      // one per strip place
  std::vector<int> buttonsDir;                           // per button: the step's sign (0 counts as +1)
  int steps = 4;                                         // step positions in one cycle
  float stepTime = 0.3f;
  engine::Handle<TouchObject> buttonLeft;
  engine::Handle<TouchObject> buttonRight;
  engine::Handle<TouchObject> buttonOk;
  engine::SoundRef audioSegMove;
  engine::SoundRef audioComplete;

  // ---- State ----
  float segHeight = 0;
  std::vector<engine::Vec3> segsBasePos;
  std::vector<int> segsStep;
  std::vector<engine::Handle<engine::Object>> segsList;  // the strips in their current order
  bool helpActive = false;
  bool busy = false;

  // ---- Game hooks ----
  void Init() override;
  void StartGame() override;

  // ---- Operations ----
  void SetStep(int index, int step, float duration);
  void SetStepComplete(int index);
  void AddStep(int index, int direction);
  void OnMove(int direction, float duration);
  void OnMoveComplete(engine::Object* copy);
  void OnTap(int64_t id);
  void OnLeft();
  void OnRight();
  void OnOk();
  int GetButtonIndex(int64_t id) const;
  int SearchNearestSegIndex(int64_t id) const;
  void CheckHelp();
  void CheckFinish();
  void GameComplete();

  engine::Object* segObject(int index) const;
  bool SegOnPlace(int index) const;
  bool AllOnPlace() const;

 private:
  void shuffle();
  int dirOf(int button) const;
};

}  // namespace game
