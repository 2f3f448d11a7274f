#pragma once
// The maze with check points: a cloud names one point of the maze at a time
// (a text and a voice line, spoken by a presenter); when a step ends within
// reach of it the point is hidden, the presenter cheers and after a short
// pause the next point is named. Every point is asked for once, in random
// order; the last one wins the level by time once the cheer has played.
// Reaching the maze's goal ends nothing here.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/games/paths/GameLabirinth.h"

namespace engine {
class Animator;
}

namespace game {

class ObjectInfo;
class ObjectText;

class GameLabirinthCheckPoints : public GameLabirinth {
 public:
  static constexpr double kTaskDelay = 1;  // the cloud shows the next task this long after hiding

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  std::vector<engine::Handle<ObjectInfo>> points;
  float pointRadius = 20;
  engine::Handle<engine::Animator> textCloud;  // triggers "hide" and "show"; a text inside shows the task
  engine::Handle<engine::Animator> dictor;     // triggers "talking" and "success"; speaks and cheers
  std::vector<engine::SoundRef> audioSuccess;

  // ---- State ----
  engine::Handle<ObjectText> txtTask;
  std::optional<Randomizer> rndPoints;
  int nPoint = -1;  // the point asked for
  int count = 0;    // points reached

  void StartGame() override;
  void Init_This() override;
  void onGoComplete() override;
  bool IsComplete() override { return false; }

  void HideCloud();
  void OutTask(int) { HideCloud(); }
  // The asked point when it lies within pointRadius of `pos`, else -1.
  int GetPointIndex(engine::Vec3 pos) const;
  void OnSuccess();

 private:
  void IEShowCloud(double delay);
  void showTask();
  engine::Object* dictorObject() const;
};

}  // namespace game
