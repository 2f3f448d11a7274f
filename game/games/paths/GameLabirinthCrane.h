#pragma once
// The crane maze: the player drives a crane along the corridors of a maze
// with the arrow buttons or keys and delivers the items one by one, in their
// numbered order, to a target. The take button picks up the item asked for
// when it is in reach; the crane carries it to the target on its own and
// comes back to the junction of the take. A take that misses the asked item
// is wrong, and `failCountMax` wrong takes fail the level. Help dots show the
// way to the asked item, fading with every delivery.
//
// The crane is a scene object found by name; its animation player has five
// clips: 0 free to move (a clip that ends, so a queued take can start), 1 a
// take, 2 after a take, 3 at the target, 4 setting off back.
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

class GameLabirinthCrane : public Game {
 public:
  enum class WalkerState { NONE = 0, MOVE, TAKE, GO_TARGET, PLACE, BACK };

  // ---- Settings ----
  std::string walkerName = "WALKER";
  float scaleFar = 0.5f;
  std::string walkerContainerName = "CONTAINER";
  engine::Vec2 walkerSpeed{100, 100};
  engine::SoundRef onGoSound;
  engine::SoundRef onStopSound;
  engine::SoundRef onTakeSound;
  engine::SoundRef onSuccessSound;
  engine::SoundRef onWrongSound;
  std::string onWrongMessage;
  std::string itemsContainer = "ITEMS";
  float itemsRadius = 100;
  std::string itemsProgressName = "PROGRESS";
  std::string progressFailName = "PROGRESS-FAIL";
  std::string itemsTargetName = "PROGRESS";
  std::string taskItems = "SCHEME";
  engine::SoundRef onGetItemSound;
  std::string nodesContainerName = "nodes";
  std::vector<std::string> linesNames;
  engine::ObjectRef lineProto;
  int failCountMax = 3;
  engine::ObjectRef tracePointProto;
  int tracePointDist = 30;

  // ---- State ----
  engine::Handle<ObjectAnimationPlayer> walker;
  engine::ObjectRef walkerContainer;
  engine::ObjectRef buttonTake;
  WalkerState walkerState = WalkerState::NONE;
  Node* currNode = nullptr;
  bool isWalking = false;
  engine::Handle<ProgressBar> taskProgress;
  engine::Handle<ProgressBar> progressFail;
  engine::Handle<ProgressBar> itemsPorgress;
  std::vector<engine::ObjectRef> items;  // by number; a taken item's entry is empty
  engine::ObjectRef target;
  int currItemIndex = 0;  // the item asked for, also the number delivered
  int failCount = 0;

  void Init() override;
  int currStars() override;
  void onKeyboardLeft() override { press(MazeArrows::Left); }
  void onKeyboardRight() override { press(MazeArrows::Right); }
  void onKeyboardUp() override { press(MazeArrows::Up); }
  void onKeyboardDown() override { press(MazeArrows::Down); }

  void press(MazeArrows::Dir d);
  void onTake();
  // Ends of moves (called by name) and of the crane's clips.
  void onGoComplete();
  void onPlace();
  void onPlaceFinish();
  void onTakeComplete();
  void onTakeWrong();
  void onTarget();
  void onPlaceComplete();

  bool HasMaze() const { return maze_.ready() && walker; }
  const MazeGraph& maze() const { return maze_; }
  const MazeHelpDots& helpDots() const { return dots_; }
  engine::Object* walkerObject() const;
  // The first item still present within itemsRadius of `pos` (three dimensions, bound included); -1 when none.
  int getNearestItemIndex(engine::Vec3 pos) const;
  // The help dots' alpha for the item asked now.
  float helpAlpha() const;
  void checkButtonsState();

 private:
  void setWalkerState(WalkerState state);
  void itemActivate(engine::Object* item, bool active);
  void setButtonsColliders(bool on);
  void goWalkerTo(Node* nodeTo, const std::string& onComplete);
  bool goWalkerTo(engine::Vec3 posTo, const std::string& onComplete);
  engine::Vec3 nodeWorld(const Node* n) const { return MazeGraph::worldOf(*this, n->point); }
  Node* nodeNearCrane() const;
  MazeGraph maze_;
  MazeArrows arrows_;
  MazeHelpDots dots_;
  engine::ObjectRef carried_;  // the item on its way to the target
};

}  // namespace game
