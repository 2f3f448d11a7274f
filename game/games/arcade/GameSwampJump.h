#pragma once
// Hopping across the swamp: the hopper keeps its height on the screen and hops
// one row forward and half a column to the left or right with every press of
// "button-left" / "button-right" (held, they hop again at each landing; the
// arrow keys too). The field of pads scrolls down a row with every hop and new
// rows come in at the top, generated from weighted prototypes along a few ways
// that always go on. Landing where there is no safe pad (tag "ITEM") is a
// mistake: the hopper is carried on to the nearest safe pad ahead. The level is
// won after `gameStepsMax` hops and lost at the `failCountMax`-th mistake.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"
#include "game/games/arcade/ScrollLattice.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ProgressBar;

class GameSwampJump : public Game {
 public:
  enum class JumperState { NONE = 0, IDLE = 1, JUMP = 2, DAMAGE = 3, DIE = 4 };

  // ---- Settings ----
  int gameStepsMax = 100;
  int waysCount = 2;
  int NX = -1;
  int NY = -1;
  float zNear = 20;
  float zFar = 80;
  std::string jumperName = "JUMPER";
  bool jumperLeftRight = true;
  float jumpTime = 0.5f;
  std::vector<engine::ObjectRef> itemsProtos;
  std::vector<engine::Vec3> itemsProperties;  // (first step share, weight, last step share; < 0 no end)
  engine::Vec2 itemsDist{300, 150};
  std::vector<engine::ObjectRef> emptyProtos;
  std::vector<engine::Vec3> emptyProperties;
  bool emptyNullAvailable = true;
  engine::ObjectRef finishObject;
  float finishObjectDist = 500;
  engine::ClipRef clipIdle, clipJump;
  engine::SoundRef audioDamage;
  std::vector<engine::SoundRef> audioJump;
  int failCountMax = 3;

  // ---- State ----
  ScrollLattice itemsField;
  int finishSteps = -1;
  engine::Handle<engine::Object> jumperObj, buttonLeft, buttonRight;
  std::vector<int> indexWay;
  engine::Vec2 indexJumper{0, 0};
  JumperState jumperState = JumperState::NONE;
  int failCount = 0;
  int gameSteps = 0;
  bool jumperFlipped = false;
  engine::Handle<ProgressBar> progressBar, progressFail;

  void Init() override;
  int currStars() override;
  void onKeyboardLeft() override;
  void onKeyboardRight() override;

  float gameTime() const;
  void onJumpLeft() { onJump(-1); }
  void onJumpRight() { onJump(1); }
  void onJump(int dn);
  void onJumpComplete(int dy);
  void onJumpStop(int dy);
  void checkJumperPlace();
  engine::Object* getItem(int ix, int iy) const { return itemsField.at(ix, iy); }
  // The nearest safe cell at or ahead of row ny, right first at each distance.
  engine::Vec2 getNearestItem(int nx, int ny) const;
  // The pick among the properties admitted at this step; -1 for nothing.
  int getRandomIndex(const std::vector<engine::Vec3>& properties, int steps, bool nullAvailable);
  engine::Vec3 CorrectZ(engine::Vec3 pos) const;
  bool isInert() const { return inert_; }
  int jumperRow() const { return jy_; }

 private:
  void initItemsField();
  void getItemsLine(int steps, int iy);
  engine::Object* makeCopy(const std::vector<engine::ObjectRef>& protos, int index);
  void nextIndexWay();
  bool isOnWay(int ix) const;
  void jumpTo(int dn, int dy, const char* strAction);
  void setButtons(bool on);
  bool isSafe(engine::Object* o) const;

  std::unique_ptr<Randomizer> rndAudioJump;
  engine::Vec3 jumperStart_;
  int jy_ = 0;
  bool inert_ = false;
};

}  // namespace game
