#pragma once
// Puck shots at the gates: the puck sits on a slider the player moves
// sideways; while the slider is held a dotted line runs from the puck to the
// gates, and letting go shoots the puck along it. A puck that reaches the
// gates scores, one that comes to rest first (or is still going five seconds
// after it was shot) is a miss; then it goes back on the slider. `maxCount`
// goals win with stars by the misses, `maxFailCount` misses fail.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Rigidbody;
}

namespace game {

class GameHockey_Item;
class ProgressBar;
class TouchObject;

class GameHockeyThrow : public Game {
 public:
  static constexpr float kMoveTime = 5;
  static constexpr float kMinSpeed = 1;
  static constexpr const char* kBorderTag = "BORDER";
  // A gliding puck this close to its start is shot at the gates again.
  static constexpr float kBackToStart = 50;

  // ---- Settings ----
  engine::ObjectRef traceDotProto;
  int traceDotsCount = 20;
  std::string sliderName = "slider";
  std::string gatesName = "gates";
  std::string shaibaName = "shaiba";
  float shaibeThrowForce = 100;
  engine::SoundRef onThrowAudio;
  std::vector<engine::SoundRef> onBumpAudios;
  std::vector<engine::SoundRef> onGoalAudio;
  engine::SoundRef onFailAudio;
  int maxCount = 10;
  int maxFailCount = 3;

  // ---- State, read by tests ----
  engine::Handle<GameHockey_Item> shaiba;
  engine::Handle<engine::Rigidbody> shaibaRigid;
  engine::ObjectRef gates;
  engine::ObjectRef trace;
  engine::Handle<TouchObject> slider;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  int count = 0;
  int failCount = 0;
  bool toUpdateProgress = false;
  bool sliderTouched = false;
  double throwShaibaTime = -1;
  engine::ObjectRef shaibaParent;
  engine::Vec3 shaibaBasePosition;
  engine::Vec3 lastTracePos;
  bool shaibaIsGlide = false;
  int shots = 0;  // shots taken, re-shots of a returning puck not counted

  void Init() override;
  int currStars() override;
  void Update_This() override;

  engine::Vec3 getThrowDir() const;
  void onShaibaBump(int64_t id, int64_t otherId);
  void onShaibaBorder(int64_t id);
  void onShaibaStop(int64_t id);
  void onSliderTouch();

 private:
  engine::Object* createTrace(int n);
  void updateTrace();
  // The shot from the slider; `again`: a returning puck sent on within the same shot.
  void ThrowShaiba(bool again);
  void RestartShaiba();
  void updateProgress();
  bool inert_ = false;
  Randomizer rndGoalAudio{0};
};

}  // namespace game
