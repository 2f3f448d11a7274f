#pragma once
// The maze walker: the player guides a walker from junction to junction of a
// maze drawn in the scene with four arrow buttons or the arrow keys. Each
// press walks one corridor, with a walking clip, a skin facing the way and a
// size that shrinks with depth (higher up the screen is farther away). Items
// along the corridors are collected by walking past them, in any order or in
// their numbered order; the maze is solved at the last junction, with every
// item when they are required, and the level is won by time.
//
// The base of the check-point, delivery and hunter mazes, which extend it
// through Init_This, onGoComplete, IsComplete, Pause_This and Unpause_This.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/games/paths/MazeArrows.h"
#include "game/games/paths/MazeGraph.h"
#include "game/games/paths/MazeHelpDots.h"

namespace game {

class ObjectAnimationPlayer;
class ProgressBar;

enum class WalkerState { NONE = 0, IDLE_DOWN, IDLE_UP, IDLE_RIGHT, IDLE_LEFT, GO_DOWN, GO_UP, GO_RIGHT, GO_LEFT };

class GameLabirinth : public Game {
 public:
  static constexpr float kItemRise = 200;        // a collected item flies up this far
  static constexpr double kItemFadeTime = 0.5;
  static constexpr double kItemRevealTime = 1;

  // ---- Settings ----
  engine::ObjectRef skinGoRightProto;  // each with an ObjectAnimationPlayer: clip 0 standing, 1 walking
  engine::ObjectRef skinGoUpProto;
  engine::ObjectRef skinGoDownProto;
  float scaleFar = 0.5f;
  engine::Vec2 walkerSpeed{100, 100};
  engine::SoundRef onGoSound;
  engine::SoundRef onStopSound;
  engine::SoundRef onIncompleteSound;
  std::string onIncompleteMessage;
  std::string itemsContainer;          // empty: a maze without items
  float itemsRadius = 100;
  std::string itemsProgressName = "PROGRESS";
  bool itemsRequired = true;
  bool itemsQueue = false;
  bool itemsQueueHide = false;
  engine::SoundRef onGetItemSound;
  std::string nodesContainerName = "nodes";
  std::vector<std::string> linesNames;
  engine::ObjectRef lineProto;
  engine::ObjectRef tracePointProto;
  int tracePointDist = 30;

  // ---- State ----
  Node* currNode = nullptr;   // the junction stood on, or walked to during a step
  Node* fromNode = nullptr;   // where the step began; currNode between steps; null before the first step
  engine::Handle<ObjectAnimationPlayer> walker;
  WalkerState walkerState = WalkerState::NONE;
  bool isWalking = false;
  std::vector<engine::ObjectRef> items;  // by number; a collected item's entry is empty
  engine::Handle<ProgressBar> itemsPorgress;
  int itemsCount = 0;
  int currItemN = 0;

  void Init() override;
  void Update_This() override;
  void onPauseStart() override;
  void onPauseEnd() override;
  void onKeyboardLeft() override { press(MazeArrows::Left); }
  void onKeyboardRight() override { press(MazeArrows::Right); }
  void onKeyboardUp() override { press(MazeArrows::Up); }
  void onKeyboardDown() override { press(MazeArrows::Down); }

  virtual void Init_This() {}
  // A step has ended (called by name when the walker's move ends).
  virtual void onGoComplete();
  virtual bool IsComplete();
  virtual void Pause_This() {}
  virtual void Unpause_This() {}

  // The graph was built and the scene holds what the game needs; otherwise
  // the game takes no input.
  bool Playable() const { return maze_.ready() && !inert_; }
  const MazeGraph& maze() const { return maze_; }
  Node* lastNode() const { return maze_.lastNode; }
  engine::Object* walkerObject() const;
  int itemsLeft() const;
  bool hasItems() const { return !items.empty(); }
  const MazeHelpDots& helpDots() const { return dots_; }

  void press(MazeArrows::Dir d);
  void checkButtonsState();
  float getScaleRate(engine::Vec3 pos) const { return maze_.getScaleRate(pos, scaleFar); }
  // The first item still present within itemsRadius of `pos` in x and y
  // (the bound included unless `strict`); -1 when none.
  int getNearestItemIndex(engine::Vec3 pos, bool strict = false) const;
  void outHelpPath(const NodeList& nodes, float alpha);
  bool IsPlayingAudio();

 protected:
  // Logs once why the game cannot be played and leaves it still.
  void goInert(const std::string& why);
  bool inert_ = false;
  // The walker stops: idle clip, walking flag off, it stands on currNode.
  void standStill();
  // Flies the item up and fades it; its entry is emptied.
  void flyAway(int n);
  void goWalkerTo(Node* nodeTo);
  void setWalker(WalkerState state);
  void harvestItem(int n);
  void onIncomplete();
  MazeGraph maze_;
  MazeArrows arrows_;
  MazeHelpDots dots_;
  engine::Vec3 walkerBaseScale_{1, 1, 1};
};

}  // namespace game
