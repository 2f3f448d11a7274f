#pragma once
// The helix tower: the character bounces down a tall tower of stacked
// segments, made below it as it falls and removed above it; the camera
// follows it. In the segments mode (an obstacle tag set) the tower has a
// bottom: reaching it wins with stars by the hits on obstacles, and the last
// allowed hit fails the level in the next frame. In the items mode (no
// obstacle tag) the tower is endless and collecting enough items wins by the
// level time. Turning the tower is the scene's business; the game reads no
// input. The character is held still until the level starts, and the
// heads-up display and the scene's screen objects move with the camera.
#include <list>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Camera;
}

namespace game {

class GameHelixJump_Jumper;
class ProgressBar;

class GameHelixJump : public Game {
 public:
  enum class Mode { Segs = 1, Items = 2 };
  // Colliders above the camera are switched off at most this often (seconds).
  static constexpr double kCollidersPeriod = 0.3;

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;
  std::string tagObstacle = "OBSTACLE";
  std::string tagItem = "ITEM";
  engine::Handle<engine::Camera> cameraView;
  engine::Handle<GameHelixJump_Jumper> jumper;
  float jumperDY = -200;
  engine::ObjectRef segsContainer;
  engine::ObjectRef segStart;
  engine::ObjectRef segEnd;
  std::vector<engine::ObjectRef> segProtosEven;
  std::vector<engine::ObjectRef> segProtosNotEven;
  float segHeight = 768;
  int maxCount = 30;
  int maxFailCount = 5;
  // Objects that keep their place on the screen while the camera follows the
  // character (the backdrop, the bars); the heads-up display always does.
  std::vector<engine::ObjectRef> screenObjects;

  Mode GameMode() const { return tagObstacle.empty() ? Mode::Items : Mode::Segs; }
  // The depth of the bottom in the segments mode.
  float bottomDepth() const { return segHeight * static_cast<float>(maxCount); }

  void Init() override;
  void StartGame() override;
  void OnFrame() override;
  int currStars() override;

  void AddSegment(float y);
  void AddSegment(engine::Object* segProto, float y);
  void RemoveSegs(float yFrom);
  static void DisableColliders(engine::Object* obj);
  void DisableColliders(float yFrom);
  void UpdateSegs();
  void UpdateProgress();
  void OnDamage(engine::Object* obstacle);
  void OnItem(engine::Object* item);

  // ---- State, read by tests ----
  const std::list<engine::Handle<engine::Object>>& liveSegments() const { return segments; }
  int failCount = 0;
  float currY = 0;
  int currItems = 0;
  bool gameFail = false;
  bool inert() const { return inert_; }

 private:
  bool requiredContent();
  // Moves the camera to the character and the screen objects with it.
  void followJumper();
  void finish();
  std::list<engine::Handle<engine::Object>> segments;
  Randomizer rndEven{0};
  Randomizer rndNotEven{0};
  double lastUpdateTime = -1;
  bool inert_ = false;
};

}  // namespace game
